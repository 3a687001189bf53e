/*
 * Turns Chipmunk's begin and separate callbacks into ContactEvent records. RecordBegin leaves a
 * mark in the arbiter's user data; ApplyBounce reads it on later sub-steps, and RecordSeparate
 * reads and clears it, so an end counts only after a begin that was accepted. Both recording
 * methods go through the same gates in the same order: colliders present, pair count, then
 * listeners. Sort then orders the journal by values stored in the records themselves.
 */
#include "platform/physics2d/ContactBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/physics2d/ChipmunkMath.h"
#include "platform/physics2d/Collider2D.h"

namespace engine {

namespace {

// An arbiter whose begin was recorded carries a mark in its user data: the kind its end will be
// recorded as (low bits) and the bounce of the contact (high 32 bits, a float), worked out once at
// first touch instead of on every sub-step. One that was not recorded carries null, so its
// separation is not reported either.
#if UINTPTR_MAX > 0xffffffffu
void* MarkFor(ContactKind exitKind, float bounce) {
  std::uint32_t bits;
  std::memcpy(&bits, &bounce, sizeof bits);
  // The + 1 keeps a mark from ever being null, which stands for "not recorded". TriggerExit (1)
  // with a bounce of 0.5 (bits 0x3f000000) gives 0x3f00000000000002.
  return reinterpret_cast<void*>((std::uintptr_t{bits} << 32) | (static_cast<std::uintptr_t>(exitKind) + 1));
}
float BounceOf(void* mark) {
  const auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mark) >> 32);
  float bounce;
  std::memcpy(&bounce, &bits, sizeof bounce);
  return bounce;
}
#else
// 32-bit pointers (the browser build): the kind takes the low 8 bits of the bounce's float, so
// the bounce keeps 15 of its 23 fraction bits.
void* MarkFor(ContactKind exitKind, float bounce) {
  std::uint32_t bits;
  std::memcpy(&bits, &bounce, sizeof bits);
  // CollisionExit (3) with a bounce of 0.3 (bits 0x3e99999a) gives 0x3e999904; BounceOf masks the
  // low byte away again and reads a value slightly below 0.3.
  return reinterpret_cast<void*>(std::uintptr_t{(bits & ~0xffu) | (static_cast<std::uint32_t>(exitKind) + 1)});
}
float BounceOf(void* mark) {
  const auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mark)) & ~0xffu;
  float bounce;
  std::memcpy(&bounce, &bits, sizeof bounce);
  return bounce;
}
#endif
ContactKind ExitKindOf(void* mark) {
  // Takes back the + 1 of MarkFor, so the mark must not be null; RecordSeparate checks that first.
  return static_cast<ContactKind>((reinterpret_cast<std::uintptr_t>(mark) & 0xffu) - 1);
}

Collider2D* ColliderOf(const cpShape* shape) { return static_cast<Collider2D*>(cpShapeGetUserData(shape)); }

// Velocity of b minus velocity of a.
Vector2 RelativeVelocity(const cpArbiter* arbiter) {
  CP_ARBITER_GET_BODIES(arbiter, bodyA, bodyB);
  return FromCp(cpvsub(cpBodyGetVelocity(bodyB), cpBodyGetVelocity(bodyA)));
}

}  // namespace

// The creation indices are copied so that Sort need not touch the colliders. The returned
// reference points into the vector and holds only until the next Append.
ContactEvent& ContactBuffer::Append(ContactKind kind, Collider2D& a, Collider2D& b) {
  ContactEvent& event = events_.emplace_back();
  event.phase = phase_;
  event.kind = kind;
  event.first = &a;
  event.second = &b;
  event.firstOrder = a.CreationIndex();
  event.secondOrder = b.CreationIndex();
  return event;
}

bool ContactBuffer::Heard(ContactKind kind, Collider2D& a, Collider2D& b) {
  return ((a.HeardHooks() | b.HeardHooks()) & ContactHookBit(HookFor(kind))) != 0;
}

bool ContactBuffer::CountPair(const Collider2D& a, const Collider2D& b, int delta) {
  // Two single-shape colliders have just one shape pair between them, which is both first and
  // last, so no count is kept.
  if (a.shapes_.size() <= 1 && b.shapes_.size() <= 1) return true;
  const std::uint64_t low = std::min(a.CreationIndex(), b.CreationIndex());
  const std::uint64_t high = std::max(a.CreationIndex(), b.CreationIndex());
  // The lower index goes first, so both orders of a pair share one count. A ball touching two
  // segments of an edge counts 1, 2 and then 1, 0: only the first begin and the last end return
  // true.
  const int touching = pairs_.Add(low, high, delta);
  return delta > 0 ? touching == 1 : touching == 0;
}

void ContactBuffer::RecordBegin(cpArbiter* arbiter) {
  // Cleared before the checks, so that each early return up to the marking leaves the contact
  // unmarked and its end ignored.
  cpArbiterSetUserData(arbiter, nullptr);
  CP_ARBITER_GET_SHAPES(arbiter, shapeA, shapeB);
  Collider2D* a = ColliderOf(shapeA);
  Collider2D* b = ColliderOf(shapeB);
  if (!a || !b) return;
  const bool trigger = cpShapeGetSensor(shapeA) || cpShapeGetSensor(shapeB);
  if (!trigger) {
    CP_ARBITER_GET_BODIES(arbiter, bodyA, bodyB);
    if (cpBodyGetType(bodyA) != CP_BODY_TYPE_DYNAMIC && cpBodyGetType(bodyB) != CP_BODY_TYPE_DYNAMIC) return;
  }
  // Chipmunk multiplies the two elasticities; a contact bounces by the larger (PhysicsMaterial2D).
  const float bounce =
      static_cast<float>(std::max(cpShapeGetElasticity(shapeA), cpShapeGetElasticity(shapeB)));
  cpArbiterSetUserData(arbiter,
                       MarkFor(trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit, bounce));
  cpArbiterSetRestitution(arbiter, bounce);
  // The mark is already set here: further shape pairs of the same colliders need their bounce and
  // must be counted down when they end. Counting also comes before the question of listeners, or
  // the count would drift when hooks change during a contact.
  if (!CountPair(*a, *b, +1)) return;
  const ContactKind kind = trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
  if (!Heard(kind, *a, *b)) return;

  const bool swap = b->CreationIndex() < a->CreationIndex();
  ContactEvent& event = Append(kind, swap ? *b : *a, swap ? *a : *b);
  // Chipmunk's normal and RelativeVelocity both run from a to b; after a swap they are negated to
  // run from first to second.
  const float sign = swap ? -1.f : 1.f;
  event.relativeVelocity = RelativeVelocity(arbiter) * sign;
  if (trigger) return;
  const cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
  event.normal = FromCp(set.normal) * sign;
  event.contactCount = std::min(set.count, 2);
  for (int i = 0; i < event.contactCount; ++i) {
    // Chipmunk gives a surface point on each shape; halfway between them is the same place
    // whichever collider comes first.
    event.points[i] = FromCp(cpvlerp(set.points[i].pointA, set.points[i].pointB, 0.5));
    event.separations[i] = static_cast<float>(set.points[i].distance);
  }
}

void ContactBuffer::ApplyBounce(cpArbiter* arbiter) {
  if (void* mark = cpArbiterGetUserData(arbiter)) cpArbiterSetRestitution(arbiter, BounceOf(mark));
}

void ContactBuffer::RecordSeparate(cpArbiter* arbiter) {
  void* marker = cpArbiterGetUserData(arbiter);
  if (!marker) return;
  // With the mark gone, a second call for the same arbiter returns early and cannot lower the
  // count twice.
  cpArbiterSetUserData(arbiter, nullptr);
  CP_ARBITER_GET_SHAPES(arbiter, shapeA, shapeB);
  Collider2D* a = ColliderOf(shapeA);
  Collider2D* b = ColliderOf(shapeB);
  if (!a || !b || !CountPair(*a, *b, -1)) return;
  const ContactKind kind = ExitKindOf(marker);
  if (!Heard(kind, *a, *b)) return;
  const bool swap = b->CreationIndex() < a->CreationIndex();
  ContactEvent& event = Append(kind, swap ? *b : *a, swap ? *a : *b);
  event.relativeVelocity = RelativeVelocity(arbiter) * (swap ? -1.f : 1.f);
}

void ContactBuffer::Sort() {
  // Phase is compared first, so an exit in phase 3 still comes before an entry in phase 4.
  std::sort(events_.begin(), events_.end(), [](const ContactEvent& x, const ContactEvent& y) {
    if (x.phase != y.phase) return x.phase < y.phase;
    if (x.IsEntry() != y.IsEntry()) return x.IsEntry();
    if (x.firstOrder != y.firstOrder) return x.firstOrder < y.firstOrder;
    return x.secondOrder < y.secondOrder;
  });
}

}  // namespace engine
