#pragma once

#include <vector>

#include "framework/input/Touch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Core::Input {

// Flips the active state of each rule's object whose finger count and screen area match the
// fingers on the screen when a finger goes down.
class TouchSwitcher : public Touch {
 public:
  struct Switcher {
    int requiredTouchCount = 0;
    engine::Ref<engine::GameObject> switchObject;
    ScreenAreas screenArea = ScreenAreas::All;
  };

  std::vector<Switcher> switchers;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void OnFingerDown(const engine::Finger& finger) override;
};

}  // namespace Core::Input
