#pragma once

#include <string>

namespace engine {

// How a condition tests its parameter: If / IfNot for Bool (and If for Trigger: it is set);
// Greater, Less, Equals, NotEqual against `threshold` for Float and Int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test a clip's start waits for.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

}  // namespace engine
