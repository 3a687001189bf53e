/*
 * Drives two result panels under one screen. A win or loss notification switches on the matching
 * panel and then the screen; a level load or either button takes the screen down, which puts both
 * panels away again through SetActive. The buttons then pass their request to the core manager.
 */
#include "framework/ui/EndUIController.h"

#include <string>

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void EndUIController::Initialize() { InitializeAndListen(); }

void EndUIController::ListenToActions(Managers::ActionManager& actions, bool add) {
  Listen(actions.OnGameLost, &EndUIController::LevelFailed, add);
  Listen(actions.OnGameWin, &EndUIController::LevelWin, add);
  Listen<UIElement>(actions.OnNewLevelLoaded, &UIElement::Deactivate, add);
}

void EndUIController::LevelWin() {
  // The panel can go on before the screen because activating leaves the panels as they are; only
  // hiding resets them.
  ShowPanel(winPanel, "win", true);
  Activate();
}

void EndUIController::LevelFailed() {
  ShowPanel(failPanel, "fail", true);
  Activate();
}

void EndUIController::SetActive(bool activate) {
  UIElement::SetActive(activate);
  if (!activate) HidePanels();
}

void EndUIController::PrepareForBuild() {
  UIElement::PrepareForBuild();
  HidePanels();
}

void EndUIController::NextLevel() {
  // Hidden before the core manager is asked, so the screen is already down when the level change
  // begins, and it closes even when there is no manager.
  Deactivate();
  if (Managers::CoreManager* core = CoreFor("go to the next level")) core->IncreaseLevel();
}

void EndUIController::RestartLevel() {
  Deactivate();
  if (Managers::CoreManager* core = CoreFor("restart the level")) core->ReloadLevel();
}

void EndUIController::HidePanels() {
  ShowPanel(failPanel, "fail", false);
  ShowPanel(winPanel, "win", false);
}

void EndUIController::ShowPanel(engine::Ref<engine::GameObject>& panel, const char* which, bool show) {
  // A missing panel costs a warning and nothing more: the caller still goes on to the other panel
  // or to showing the screen.
  if (!panel) {
    engine::Log::Warning("The end screen " + gameObject().Name() + " has no " + which + " panel");
    return;
  }
  panel->SetActive(show);
}

Managers::CoreManager* EndUIController::CoreFor(const char* job) {
  if (!CoreManager) engine::Log::Warning(std::string("There is no CoreManager in the scene: the end screen cannot ") + job);
  return CoreManager.Get();
}

void EndUIController::Register(engine::ComponentRegistry& registry) {
  registry.Register<EndUIController>("EndUIController")
      .Inherits<UIElement>()
      .Field("failPanel", &EndUIController::failPanel)
      .Field("winPanel", &EndUIController::winPanel)
      .Operation("NextLevel", &EndUIController::NextLevel)
      .Operation("RestartLevel", &EndUIController::RestartLevel);
}

}  // namespace Core::UI
