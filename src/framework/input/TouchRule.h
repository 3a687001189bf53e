#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/input/Touch.h"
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

  // Calls `fire(rule, index)` for every rule that matches, in array order. Indexed, so a
  // listener may change the rules while they are being walked.
  template <class Rule, class Fire>
  static void ForEachMatch(std::vector<Rule>& rules, Fire&& fire) {
    for (std::size_t i = 0; i < rules.size(); ++i)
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
