#pragma once

#include <string>

namespace engine {

// The kinds of animation parameter. A trigger is a flag that stays set until a clip that waits
// for it starts (which clears it) or until it is reset.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One parameter as a file declares it: its name, its kind and its value at start (a number for
// Float and Int, non-zero for a set Bool).
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;
};

}  // namespace engine
