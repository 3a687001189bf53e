#include "framework/input/TouchSwitcher.h"

#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::Input {

void TouchSwitcher::OnFingerDown(const engine::Finger& /*finger*/) {
  for (std::size_t i = 0; i < switchers.size(); ++i) {
    Switcher& rule = switchers[i];
    if (FingerCount() != rule.requiredTouchCount || !IsFingersInArea(rule.screenArea)) continue;
    engine::GameObject* target = rule.switchObject.Get();
    if (!target) {
      // An unset or destroyed object: nothing to flip, and the other rules still run.
      engine::Log::Warning("TouchSwitcher on " + gameObject().Name() + ": rule " + std::to_string(i) +
                           " has no object to switch");
      continue;
    }
    target->SetActive(!target->ActiveSelf());
  }
}

void TouchSwitcher::Register(engine::ComponentRegistry& registry) {
  registry.RegisterSceneRecord<Switcher>("TouchSwitcherSwitcher")
      .Field("requiredTouchCount", &Switcher::requiredTouchCount)
      .SceneReference("switchObject", &Switcher::switchObject)
      .Field("screenArea", &Switcher::screenArea);
  registry.Register<TouchSwitcher>("TouchSwitcher").Inherits<Touch>().Field("switchers", &TouchSwitcher::switchers);
}

}  // namespace Core::Input
