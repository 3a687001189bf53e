#include "platform/physics2d/Collision2D.h"

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

Collision2D::Collision2D(Collider2D* incoming, Collider2D* own, Rigidbody2D* incomingBody,
                         Rigidbody2D* ownBody, Vector2 relativeVelocity)
    : collider_(incoming),
      otherCollider_(own),
      rigidbody_(incomingBody),
      otherRigidbody_(ownBody),
      relativeVelocity_(relativeVelocity) {}

Collider2D* Collision2D::collider() const { return collider_.Get(); }
Collider2D* Collision2D::otherCollider() const { return otherCollider_.Get(); }
Rigidbody2D* Collision2D::rigidbody() const { return rigidbody_.Get(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return otherRigidbody_.Get(); }

void Collision2D::AddContact(const ContactPoint2D& contact) {
  if (contactCount_ < kMaxContacts) contacts_[contactCount_++] = contact;
}

}  // namespace engine
