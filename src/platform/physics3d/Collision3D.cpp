/*
 * Instantiates the collision report for the 3D types, and finds the incoming collider's object,
 * null when that collider is gone.
 */
#include "platform/physics3d/Collision3D.h"

#include "platform/core/GameObject.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Rigidbody3D.h"

namespace engine {

template class CollisionReport<Collider3D, Rigidbody3D, Vector3, ContactPoint3D, 4>;

GameObject* Collision3D::gameObject() const {
  Collider3D* incoming = collider();
  return incoming ? &incoming->gameObject() : nullptr;
}

}  // namespace engine
