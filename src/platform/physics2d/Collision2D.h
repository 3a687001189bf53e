#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics/CollisionReport.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// One point where two colliders touch: its place, the normal pointing from the collider that came
// in towards the receiver's own collider (the way the receiver is pushed), and how deep the two
// overlap there (negative while overlapping).
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
  float separation = 0;
};

extern template class CollisionReport<Collider2D, Rigidbody2D, Vector2, ContactPoint2D, 2>;

// What a receiver of OnCollisionEnter2D / OnCollisionExit2D is told (see CollisionReport).
class Collision2D : public CollisionReport<Collider2D, Rigidbody2D, Vector2, ContactPoint2D, 2> {
 public:
  using CollisionReport::CollisionReport;
};

}  // namespace engine
