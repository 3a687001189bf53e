/*
 * Ties an overlay to two game actions through the base class. InitializeAndListen calls
 * ListenToActions with `add` true, and the base's OnDestroy calls it again with false.
 */
#include "framework/ui/TutorialUIController.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void TutorialUIController::Initialize() { InitializeAndListen(); }

void TutorialUIController::ListenToActions(Managers::ActionManager& actions, bool add) {
  Listen<UIElement>(actions.OnGameWin, &UIElement::Deactivate, add);
  Listen(actions.OnGameStarted, &TutorialUIController::GameStarted, add);
}

void TutorialUIController::GameStarted() {
  engine::Ref<Managers::LevelManager> levels = Managers::LevelManager::Instance();
  if (!levels) return;
  const Settings::LevelDataRef& data = levels->ActiveLevelData();
  // A level without a tutorial only skips the activation; it does not hide an overlay that is
  // already showing.
  if (data && data->hasTutorial) Activate();
}

void TutorialUIController::Register(engine::ComponentRegistry& registry) {
  registry.Register<TutorialUIController>("TutorialUIController").Inherits<UIElement>();
}

}  // namespace Core::UI
