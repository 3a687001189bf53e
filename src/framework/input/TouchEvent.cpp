/*
 * Turns a finger going down into listener calls: the base class delivers the finger, TouchRule
 * picks the matching rules, and the lambda invokes each rule's list on behalf of this component.
 */
#include "framework/input/TouchEvent.h"

#include "framework/input/TouchRule.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::Input {

void TouchEvent::OnFingerDown(const engine::Finger& /*finger*/) {
  TouchRule::ForEachMatch(*this, events, [this](Event& rule, std::size_t) { rule.touchEvent.InvokeFor(this); });
}

void TouchEvent::Register(engine::ComponentRegistry& registry) {
  TouchRule::Register(registry, "TouchEventEvent", "touchEvent", &Event::touchEvent);
  registry.Register<TouchEvent>("TouchEvent").Inherits<Touch>().Field("events", &TouchEvent::events);
}

}  // namespace Core::Input
