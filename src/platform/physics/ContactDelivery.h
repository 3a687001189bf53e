#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// Tells the components on both sides of one recorded contact about it, after the step: the
// collider's own object, and its body's object when that is another one. The 2D and 3D worlds
// share it; `Kind` names their types and hooks:
//   using Collider, Body, Collision, Record;    Record has Ref<Collider> first, second
//   static Body* BodyOf(Collider&);
//   static bool Hears(const GameObject&[, const Record&]);
//                                               false: no component there overrides the hooks
//                                               (the record's own hook, when it takes one)
//   static bool IsTrigger(const Record&), IsEntry(const Record&);
//   static Collision ReportFor(const Record&, Collider& incoming, Body* incomingBody, Collider& own,
//                              Body* ownBody, bool ownIsFirst);
//   static constexpr kTriggerEnter, kTriggerExit, kCollisionEnter, kCollisionExit: the hooks
//                                               (Component member functions) to call
template <class Kind>
class ContactDelivery {
 public:
  using Collider = typename Kind::Collider;
  using Body = typename Kind::Body;
  using Record = typename Kind::Record;

  static void Deliver(const Record& record) {
    Collider* first = record.first.Get();
    Collider* second = record.second.Get();
    if (!first || !second) return;
    // A collider that left the world meanwhile took its pairs with it: its records are dropped.
    if (!first->InSimulation() || !second->InSimulation()) return;
    // Who hears it is settled before anyone does: a receiver that disables a collider (which
    // detaches it from its body) does not take the body's object off this notification.
    const Side firstSide = SideOf(*first);
    const Side secondSide = SideOf(*second);
    NotifySide(firstSide, secondSide, record, true);
    if (!record.first || !record.second) return;  // destroyed meanwhile: the rest is dropped
    NotifySide(secondSide, firstSide, record, false);
  }

 private:
  struct Side {
    Ref<Collider> collider;
    Ref<Body> body;
    Ref<GameObject> object;      // the collider's object
    Ref<GameObject> bodyObject;  // its body's object, when that is another one
  };

  static Side SideOf(Collider& collider) {
    Body* body = Kind::BodyOf(collider);
    GameObject* own = &collider.gameObject();
    GameObject* bodyObject = body && &body->gameObject() != own ? &body->gameObject() : nullptr;
    return {&collider, body, own, bodyObject};
  }

  static void NotifySide(const Side& self, const Side& other, const Record& record, bool selfIsFirst) {
    if (!self.collider || !other.collider) return;
    Collider& otherCollider = *other.collider;
    const bool entry = Kind::IsEntry(record);
    if (Kind::IsTrigger(record)) {
      const auto hook = entry ? Kind::kTriggerEnter : Kind::kTriggerExit;
      NotifyBoth(self, other, record, [&](Component& c) { (c.*hook)(otherCollider); });
      return;
    }
    auto collision =
        Kind::ReportFor(record, otherCollider, other.body.Get(), *self.collider, self.body.Get(), selfIsFirst);
    const auto hook = entry ? Kind::kCollisionEnter : Kind::kCollisionExit;
    NotifyBoth(self, other, record, [&](Component& c) { (c.*hook)(collision); });
  }

  template <class Call>
  static void NotifyBoth(const Side& self, const Side& other, const Record& record, const Call& call) {
    if (GameObject* object = self.object.Get()) NotifyObject(*object, other.collider, record, call);
    if (GameObject* object = self.bodyObject.Get()) NotifyObject(*object, other.collider, record, call);
  }

  static bool Hears(const GameObject& object, const Record& record) {
    if constexpr (requires { Kind::Hears(object, record); })
      return Kind::Hears(object, record);
    else
      return Kind::Hears(object);
  }

  template <class Call>
  static void NotifyObject(GameObject& object, const Ref<Collider>& other, const Record& record, const Call& call) {
    if (!Hears(object, record)) return;  // its components' hooks would do nothing
    const Ref<GameObject> alive(&object);
    // Components added by a receiver wait for the next notification; none are removed before
    // the frame's flush point, so indices stay valid. An object deactivated or destroyed
    // meanwhile, or whose other side was destroyed, hears no more.
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count && alive && object.ActiveInHierarchy() && other; ++i) {
      Component* component = object.Components()[i].get();
      if (component->IsAlive() && !component->IsMarkedForDestroy()) call(*component);
    }
  }
};

}  // namespace engine
