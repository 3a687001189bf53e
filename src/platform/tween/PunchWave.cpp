/*
 * Computes a decaying sine whose backward half-waves are scaled by elasticity.
 */
#include "platform/tween/PunchWave.h"

#include <cmath>
#include <numbers>

namespace engine {

float PunchWave(float t, int vibrato, float elasticity) {
  // Negating the comparison sends NaN to 0 too.
  if (!(t > 0) || t >= 1) return 0;
  const float swing = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(vibrato) * t);
  const float shaped = swing < 0 ? swing * elasticity : swing;
  return (1 - t) * shaped;
}

}  // namespace engine
