#pragma once

#include "framework/ui/UIElement.h"

namespace Core::UI {

// The in-game screen: shown while play runs, hidden on a win or a loss. Initialised during
// play, it shows at once.
class InGameUIController : public UIElement {
 public:
  void Initialize() override;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void ListenToActions(Managers::ActionManager& actions, bool add) override;
};

}  // namespace Core::UI
