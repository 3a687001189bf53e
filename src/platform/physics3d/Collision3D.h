#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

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

// What a receiver of OnCollisionEnter3D / OnCollisionExit3D is told, from its own side:
// collider() and rigidbody() are the other object's, otherCollider() and otherRigidbody() the
// receiver's own. Each reads null once its target is destroyed.
class Collision3D {
 public:
  static constexpr std::size_t kMaxContacts = 4;

  Collision3D(Collider3D* incoming, Collider3D* own, Rigidbody3D* incomingBody, Rigidbody3D* ownBody,
              Vector3 relativeVelocity);

  Collider3D* collider() const;
  Collider3D* otherCollider() const;
  Rigidbody3D* rigidbody() const;
  Rigidbody3D* otherRigidbody() const;
  // The incoming collider's object (null once destroyed).
  GameObject* gameObject() const;
  // The incoming collider's velocity minus the receiver's, when the contact began (or ended).
  Vector3 RelativeVelocity() const { return relativeVelocity_; }
  // Contact points at first touch; none on exit.
  std::size_t ContactCount() const { return contactCount_; }
  const ContactPoint3D& Contact(std::size_t index) const { return contacts_[index]; }
  void AddContact(const ContactPoint3D& contact) {
    if (contactCount_ < kMaxContacts) contacts_[contactCount_++] = contact;
  }

 private:
  Ref<Collider3D> collider_;
  Ref<Collider3D> otherCollider_;
  Ref<Rigidbody3D> rigidbody_;
  Ref<Rigidbody3D> otherRigidbody_;
  Vector3 relativeVelocity_;
  std::array<ContactPoint3D, kMaxContacts> contacts_{};
  std::size_t contactCount_ = 0;
};

}  // namespace engine
