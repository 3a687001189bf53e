#pragma once

#include <vector>

#include "framework/input/Touch.h"
#include "platform/actions/ListenerList.h"

namespace Core::Input {

// Invokes every rule whose finger count and screen area match the fingers on the screen when
// a finger goes down; all matching rules fire, in array order.
class TouchEvent : public Touch {
 public:
  struct Event {
    int requiredTouchCount = 0;
    engine::ListenerList<> touchEvent;
    ScreenAreas screenArea = ScreenAreas::All;
  };

  std::vector<Event> events;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void OnFingerDown(const engine::Finger& finger) override;
};

}  // namespace Core::Input
