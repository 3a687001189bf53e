/*
 * Routes the start, win and loss notifications straight to the base class's show and hide methods,
 * so it needs no handlers of its own.
 */
#include "framework/ui/InGameUIController.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void InGameUIController::Initialize() {
  InitializeAndListen();
  // A start raised before the subscription would be missed, so a game already running is checked
  // for here.
  if (CoreManager && CoreManager->IsGameStarted()) Activate();
}

void InGameUIController::ListenToActions(Managers::ActionManager& actions, bool add) {
  Listen<UIElement>(actions.OnGameStarted, &UIElement::Activate, add);
  Listen<UIElement>(actions.OnGameLost, &UIElement::Deactivate, add);
  Listen<UIElement>(actions.OnGameWin, &UIElement::Deactivate, add);
}

void InGameUIController::Register(engine::ComponentRegistry& registry) {
  registry.Register<InGameUIController>("InGameUIController").Inherits<UIElement>();
}

}  // namespace Core::UI
