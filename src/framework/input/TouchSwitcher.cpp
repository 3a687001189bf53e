/*
 * Toggles scene objects when a finger goes down, with TouchRule choosing the rules; the finger
 * passed in is ignored because matching looks at all fingers on the screen.
 */
#include "framework/input/TouchSwitcher.h"

#include "framework/input/TouchRule.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::Input {

void TouchSwitcher::OnFingerDown(const engine::Finger& /*finger*/) {
  TouchRule::ForEachMatch(*this, switchers, [this](Switcher& rule, std::size_t index) {
    engine::GameObject* target = rule.switchObject.Get();
    if (!target) {
      // An unset or destroyed object: nothing to flip, and the other rules still run.
      engine::Log::Warning("TouchSwitcher on " + gameObject().Name() + ": rule " + std::to_string(index) +
                           " has no object to switch");
      return;
    }
    // Rules run one after another, so two matching rules that share an object flip it twice and
    // leave it as it was.
    target->SetActive(!target->ActiveSelf());
  });
}

void TouchSwitcher::Register(engine::ComponentRegistry& registry) {
  TouchRule::Register(registry, "TouchSwitcherSwitcher", "switchObject", &Switcher::switchObject);
  registry.Register<TouchSwitcher>("TouchSwitcher").Inherits<Touch>().Field("switchers", &TouchSwitcher::switchers);
}

}  // namespace Core::Input
