#pragma once

#include "framework/ui/UIElement.h"

namespace Core::UI {

// The tutorial overlay: shown when play starts on a level whose data asks for a tutorial,
// hidden on a win (a loss leaves it as it is).
class TutorialUIController : public UIElement {
 public:
  void Initialize() override;
  void GameStarted();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void ListenToActions(Managers::ActionManager& actions, bool add) override;
};

}  // namespace Core::UI
