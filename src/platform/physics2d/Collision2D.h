#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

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

// What a receiver of OnCollisionEnter2D / OnCollisionExit2D is told, from its own side:
// collider() and rigidbody() are the ones that came in (the other object's), otherCollider() and
// otherRigidbody() the receiver's own. Handles: each reads null once its target is destroyed.
class Collision2D {
 public:
  static constexpr std::size_t kMaxContacts = 2;

  Collision2D(Collider2D* incoming, Collider2D* own, Rigidbody2D* incomingBody, Rigidbody2D* ownBody,
              Vector2 relativeVelocity);

  Collider2D* collider() const;
  Collider2D* otherCollider() const;
  Rigidbody2D* rigidbody() const;
  Rigidbody2D* otherRigidbody() const;
  // The incoming collider's velocity minus the receiver's, when the contact began (or ended).
  Vector2 RelativeVelocity() const { return relativeVelocity_; }
  // Contact points at first touch; none on exit.
  std::size_t ContactCount() const { return contactCount_; }
  const ContactPoint2D& Contact(std::size_t index) const { return contacts_[index]; }
  void AddContact(const ContactPoint2D& contact);

 private:
  Ref<Collider2D> collider_;
  Ref<Collider2D> otherCollider_;
  Ref<Rigidbody2D> rigidbody_;
  Ref<Rigidbody2D> otherRigidbody_;
  Vector2 relativeVelocity_;
  std::array<ContactPoint2D, kMaxContacts> contacts_{};
  std::size_t contactCount_ = 0;
};

}  // namespace engine
