#pragma once

#include "framework/ui/UIElement.h"
#include "platform/input/Finger.h"

namespace Core::UI {

// The start screen: shown when a level is loaded, it waits for the first finger that is not on
// the interface and starts play. While shown it listens to the engine's finger-down
// notification (one subscription per activation; one deactivation removes one).
//
// A level load that already started play (CoreManager's auto start listens to the same action)
// leaves the screen hidden, whichever of the two listeners was added first.
class StartUIController : public UIElement {
 public:
  void Initialize() override;
  void SetActive(bool activate) override;
  void OnDestroy() override;

  void FingerDown(const engine::Finger& finger);
  void LevelLoaded();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void ListenToActions(Managers::ActionManager& actions, bool add) override;
};

}  // namespace Core::UI
