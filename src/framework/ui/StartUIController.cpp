/*
 * Shows a start screen on a level load and turns a free touch into the start of play. SetActive
 * adds or removes the finger handler along with the visible state, so the two change together. A
 * touch reaches FingerDown, which ignores it over the interface and otherwise asks the core
 * manager to start; the game-started notification then hides the screen.
 */
#include "framework/ui/StartUIController.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/ui/UiRaycaster.h"

namespace Core::UI {

void StartUIController::Initialize() { InitializeAndListen(); }

void StartUIController::ListenToActions(Managers::ActionManager& actions, bool add) {
  Listen(actions.OnNewLevelLoaded, &StartUIController::LevelLoaded, add);
  Listen<UIElement>(actions.OnGameStarted, &UIElement::Deactivate, add);
}

void StartUIController::LevelLoaded() {
  if (CoreManager && CoreManager->IsGameStarted()) return;
  Activate();
}

void StartUIController::SetActive(bool activate) {
  UIElement::SetActive(activate);
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  if (activate)
    engine->touch().FingerDown.Add(this, &StartUIController::FingerDown);
  else
    engine->touch().FingerDown.Remove(this, &StartUIController::FingerDown);
}

void StartUIController::OnDestroy() {
  UIElement::OnDestroy();
  // Each Remove takes off one subscription, so the loop repeats until none is left, however many
  // activations there were.
  if (engine::Engine* engine = engine::Engine::Current())
    while (engine->touch().FingerDown.Remove(this, &StartUIController::FingerDown)) {
    }
}

void StartUIController::FingerDown(const engine::Finger& finger) {
  // A finger on a button belongs to that button and must not start play as well.
  if (engine::UiRaycaster::IsOverInterface(scene(), finger.screenPosition)) return;
  engine::Ref<Managers::CoreManager> core = Managers::CoreManager::Instance();
  if (!core) {
    engine::Log::Warning("There is no CoreManager in the scene: the start screen cannot start the game");
    return;
  }
  core->StartGame();
}

void StartUIController::Register(engine::ComponentRegistry& registry) {
  registry.Register<StartUIController>("StartUIController").Inherits<UIElement>();
}

}  // namespace Core::UI
