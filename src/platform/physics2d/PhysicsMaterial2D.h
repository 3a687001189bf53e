#pragma once

namespace engine {

// The surface of a collider. Where two colliders touch, the contact bounces by the larger of the
// two bouncinesses and rubs by the geometric mean of the two frictions, so giving the pins a
// bounce makes every ball bounce off them whatever the ball's own material says. A contact takes
// the materials as they are when it begins.
struct PhysicsMaterial2D {
  float bounciness = 0;  // 0 = no bounce, 1 = keeps all of its speed along the normal
  float friction = 0.4f;

  bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace engine
