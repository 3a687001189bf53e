#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/input/Touch.h"
#include "platform/core/Ref.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::Input {

// What the touch tools' rule records share: an exact finger count, a screen area every finger
// must be in, and one effect between them (in that field order, as the files give them). A
// record type needs `requiredTouchCount` and `screenArea` members; the effect is its own.
class TouchRule {
 public:
  // Whether `rule` matches the fingers on the screen now (never the finger that went down).
  template <class Rule>
  static bool Matches(const Rule& rule) {
    return Touch::FingerCount() == rule.requiredTouchCount && Touch::IsFingersInArea(rule.screenArea);
  }

  // Calls `fire(rule, index)` for every rule of `tool` that matches, in array order. Indexed,
  // so a listener may change the rules while they are being walked; a listener that destroys
  // the tool ends the walk.
  template <class Rule, class Fire>
  static void ForEachMatch(Touch& tool, std::vector<Rule>& rules, Fire&& fire) {
    const engine::Ref<Touch> alive(&tool);
    for (std::size_t i = 0; alive && i < rules.size(); ++i)
      if (Matches(rules[i])) fire(rules[i], i);
  }

  // Registers a rule record under `name`: the finger count, the effect field, the area.
  template <class Rule, class Effect>
  static void Register(engine::ComponentRegistry& registry, std::string name, std::string effectName,
                       Effect Rule::*effect) {
    registry.RegisterSceneRecord<Rule>(std::move(name))
        .Field("requiredTouchCount", &Rule::requiredTouchCount)
        .SceneReference(std::move(effectName), effect)
        .Field("screenArea", &Rule::screenArea);
  }
};

}  // namespace Core::Input
