#pragma once

#include "framework/ui/UIElement.h"
#include "platform/core/GameObject.h"

namespace Core::UI {

// The end screen: the win or the fail panel, with the buttons for the next level and a restart.
// Hiding it hides both panels, so a later result shows only its own panel.
class EndUIController : public UIElement {
 public:
  engine::Ref<engine::GameObject> failPanel;
  engine::Ref<engine::GameObject> winPanel;

  void Initialize() override;
  void SetActive(bool activate) override;
  void PrepareForBuild() override;

  void LevelWin();
  void LevelFailed();
  // For the end screen's buttons.
  void NextLevel();
  void RestartLevel();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void ListenToActions(Managers::ActionManager& actions, bool add) override;

 private:
  void ShowPanel(engine::Ref<engine::GameObject>& panel, const char* which, bool show);
  void HidePanels();
  // The game-state manager, with a warning naming the button's job when there is none.
  Managers::CoreManager* CoreFor(const char* job);
};

}  // namespace Core::UI
