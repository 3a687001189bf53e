#pragma once

#include <cstdint>

namespace engine {

// How a tween's progress bends over its normalised time. Every curve maps 0 to exactly 0 and
// 1 to exactly 1, so a tween always starts at its start value and ends at its end value bit for
// bit; in between the Back and Elastic curves overshoot past 1 (InBack dips below 0 first).
// OutQuad is what every tween uses unless told otherwise.
enum class Easing : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutElastic,
  OutBounce,
};

inline constexpr int kEasingCount = static_cast<int>(Easing::OutBounce) + 1;
inline constexpr Easing kDefaultEasing = Easing::OutQuad;

// The eased progress at normalised time `t`; `t` outside [0, 1] is clamped first.
float EvaluateEasing(Easing easing, float t);
const char* EasingName(Easing easing);

}  // namespace engine
