#pragma once

namespace engine {

// How a 3D collider bounces and slides. Bullet combines the two sides of a contact by
// multiplying them (restitution and friction alike).
struct PhysicsMaterial3D {
  float bounciness = 0;
  float friction = 0.5f;
  bool operator==(const PhysicsMaterial3D&) const = default;
};

}  // namespace engine
