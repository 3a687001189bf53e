#include "platform/physics3d/Collision3D.h"

#include "platform/core/GameObject.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Rigidbody3D.h"

namespace engine {

Collision3D::Collision3D(Collider3D* incoming, Collider3D* own, Rigidbody3D* incomingBody, Rigidbody3D* ownBody,
                         Vector3 relativeVelocity)
    : collider_(incoming), otherCollider_(own), rigidbody_(incomingBody), otherRigidbody_(ownBody),
      relativeVelocity_(relativeVelocity) {}

Collider3D* Collision3D::collider() const { return collider_.Get(); }
Collider3D* Collision3D::otherCollider() const { return otherCollider_.Get(); }
Rigidbody3D* Collision3D::rigidbody() const { return rigidbody_.Get(); }
Rigidbody3D* Collision3D::otherRigidbody() const { return otherRigidbody_.Get(); }

GameObject* Collision3D::gameObject() const {
  Collider3D* incoming = collider_.Get();
  return incoming ? &incoming->gameObject() : nullptr;
}

}  // namespace engine
