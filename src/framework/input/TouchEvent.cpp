#include "framework/input/TouchEvent.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::Input {

void TouchEvent::OnFingerDown(const engine::Finger& /*finger*/) {
  // Judged on the whole set of fingers, not on the one that went down. Indexed: a listener
  // may change the rules while they are being walked.
  for (std::size_t i = 0; i < events.size(); ++i) {
    Event& rule = events[i];
    if (FingerCount() == rule.requiredTouchCount && IsFingersInArea(rule.screenArea))
      rule.touchEvent.Invoke();
  }
}

void TouchEvent::Register(engine::ComponentRegistry& registry) {
  registry.RegisterSceneRecord<Event>("TouchEventEvent")
      .Field("requiredTouchCount", &Event::requiredTouchCount)
      .SceneReference("touchEvent", &Event::touchEvent)
      .Field("screenArea", &Event::screenArea);
  registry.Register<TouchEvent>("TouchEvent").Inherits<Touch>().Field("events", &TouchEvent::events);
}

}  // namespace Core::Input
