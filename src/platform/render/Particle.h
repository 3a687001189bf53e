#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

// One live particle of a ParticleSystem, in the system's simulation space. It dies when its
// remaining lifetime reaches 0.
struct Particle {
  Vector3 position;
  Vector3 velocity;  // units per second
  float startLifetime = 1;
  float remainingLifetime = 1;
  float size = 1;
  Color color;       // as drawn
  Color startColor;  // at birth; colour over lifetime multiplies it into `color`

  // 0 at birth, 1 at death.
  float AgeFraction() const {
    return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1;
  }
};

}  // namespace engine
