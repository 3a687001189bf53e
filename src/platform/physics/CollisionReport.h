#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Ref.h"

namespace engine {

// What a receiver of a collision enter or exit is told, from its own side, in 2D or 3D:
// collider() and rigidbody() are the ones that came in (the other object's), otherCollider() and
// otherRigidbody() the receiver's own. Handles: each reads null once its target is destroyed.
// Collision2D and Collision3D are this with their own types; each instantiates it once in its
// source file, where the collider and body types are complete.
template <class Collider, class Body, class Vector, class Point, std::size_t MaxContacts>
class CollisionReport {
 public:
  static constexpr std::size_t kMaxContacts = MaxContacts;

  CollisionReport(Collider* incoming, Collider* own, Body* incomingBody, Body* ownBody, Vector relativeVelocity);

  Collider* collider() const;
  Collider* otherCollider() const;
  Body* rigidbody() const;
  Body* otherRigidbody() const;
  // The incoming collider's velocity minus the receiver's, when the contact began (or ended).
  Vector RelativeVelocity() const { return relativeVelocity_; }
  // Contact points at first touch; none on exit.
  std::size_t ContactCount() const { return contactCount_; }
  const Point& Contact(std::size_t index) const { return contacts_[index]; }
  // Kept up to kMaxContacts; the rest are dropped.
  void AddContact(const Point& contact) {
    if (contactCount_ < kMaxContacts) contacts_[contactCount_++] = contact;
  }

 private:
  Ref<Collider> collider_;
  Ref<Collider> otherCollider_;
  Ref<Body> rigidbody_;
  Ref<Body> otherRigidbody_;
  Vector relativeVelocity_;
  std::array<Point, kMaxContacts> contacts_{};
  std::size_t contactCount_ = 0;
};

// Out of the class: these read the handles, which needs the complete types, so they are
// instantiated only where Collision2D and Collision3D are defined.
template <class Collider, class Body, class Vector, class Point, std::size_t MaxContacts>
CollisionReport<Collider, Body, Vector, Point, MaxContacts>::CollisionReport(Collider* incoming, Collider* own,
                                                                             Body* incomingBody, Body* ownBody,
                                                                             Vector relativeVelocity)
    : collider_(incoming),
      otherCollider_(own),
      rigidbody_(incomingBody),
      otherRigidbody_(ownBody),
      relativeVelocity_(relativeVelocity) {}

template <class Collider, class Body, class Vector, class Point, std::size_t MaxContacts>
Collider* CollisionReport<Collider, Body, Vector, Point, MaxContacts>::collider() const {
  return collider_.Get();
}
template <class Collider, class Body, class Vector, class Point, std::size_t MaxContacts>
Collider* CollisionReport<Collider, Body, Vector, Point, MaxContacts>::otherCollider() const {
  return otherCollider_.Get();
}
template <class Collider, class Body, class Vector, class Point, std::size_t MaxContacts>
Body* CollisionReport<Collider, Body, Vector, Point, MaxContacts>::rigidbody() const {
  return rigidbody_.Get();
}
template <class Collider, class Body, class Vector, class Point, std::size_t MaxContacts>
Body* CollisionReport<Collider, Body, Vector, Point, MaxContacts>::otherRigidbody() const {
  return otherRigidbody_.Get();
}

}  // namespace engine
