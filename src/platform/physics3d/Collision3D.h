#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/CollisionReport.h"

namespace engine {

class Collider3D;
class GameObject;
class Rigidbody3D;

// One point where two 3D colliders touch: its place, the normal pointing from the collider that
// came in towards the receiver's own collider, and the overlap there (negative while overlapping).
struct ContactPoint3D {
  Vector3 point;
  Vector3 normal;
  float separation = 0;
};

extern template class CollisionReport<Collider3D, Rigidbody3D, Vector3, ContactPoint3D, 4>;

// What a receiver of OnCollisionEnter3D / OnCollisionExit3D is told (see CollisionReport).
class Collision3D : public CollisionReport<Collider3D, Rigidbody3D, Vector3, ContactPoint3D, 4> {
 public:
  using CollisionReport::CollisionReport;
  // The incoming collider's object (null once destroyed).
  GameObject* gameObject() const;
};

}  // namespace engine
