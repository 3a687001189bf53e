#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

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

namespace easing_curves {

inline constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves: about 10% past the end.
inline constexpr float kBackOvershoot = 1.70158f;

inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The curves on the open interval (0, 1); the endpoints are fixed by EvaluateEasing.
inline float Interior(Easing easing, float t) {
  switch (easing) {
    case Easing::Linear: return t;
    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return t * (2 - t);
    case Easing::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Easing::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Easing::InSine: return 1 - std::cos(t * kPi / 2);
    case Easing::OutSine: return std::sin(t * kPi / 2);
    case Easing::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    case Easing::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Easing::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBackOvershoot + 1) * u + kBackOvershoot);
    }
    case Easing::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Easing::OutBounce: return OutBounce(t);
  }
  return t;
}

}  // namespace easing_curves

// The eased progress at normalised time `t`; `t` outside [0, 1] is clamped first. Inline:
// every running tween evaluates one a frame.
inline float EvaluateEasing(Easing easing, float t) {
  if (!(t > 0)) return 0;  // NaN lands here too
  if (t >= 1) return 1;
  return easing_curves::Interior(easing, t);
}
const char* EasingName(Easing easing);

}  // namespace engine
