#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ComponentContactHooks.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/physics2d/ShapePairCounts.h"

struct cpArbiter;

namespace engine {

class Collider2D;

enum class ContactKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// The component hook that hears a contact of `kind`.
constexpr ContactHook2D HookFor(ContactKind kind) { return static_cast<ContactHook2D>(kind); }
static_assert(HookFor(ContactKind::TriggerExit) == ContactHook2D::TriggerExit &&
              HookFor(ContactKind::CollisionEnter) == ContactHook2D::CollisionEnter &&
              HookFor(ContactKind::CollisionExit) == ContactHook2D::CollisionExit);

// One begin or end of touching between two colliders, as recorded during a step. `first` is the
// collider created earlier; the normal points from first towards second and the relative
// velocity is second's minus first's.
struct ContactEvent {
  std::uint64_t phase = 0;  // when it was recorded: sub-steps and the time between them
  ContactKind kind = ContactKind::TriggerEnter;
  Ref<Collider2D> first, second;
  std::uint64_t firstOrder = 0, secondOrder = 0;  // creation indices, for a stable order
  Vector2 normal;
  Vector2 relativeVelocity;
  int contactCount = 0;
  std::array<Vector2, 2> points{};
  std::array<float, 2> separations{};

  bool IsTrigger() const { return kind == ContactKind::TriggerEnter || kind == ContactKind::TriggerExit; }
  bool IsEntry() const { return kind == ContactKind::TriggerEnter || kind == ContactKind::CollisionEnter; }
};

// The journal that Chipmunk's collision callbacks write into. The callbacks run inside the step,
// where nothing may change the space or run game code, so they only record here; the world
// delivers the records after the step.
//
// Chipmunk reports per pair of shapes. A collider made of several shapes (an edge chain, a
// concave polygon) counts its touching shape pairs, so that each pair of colliders enters once
// and exits once. Contacts between two bodies that are both not dynamic are not collisions (no
// force acts between them) and are not recorded; triggers are recorded whatever the bodies.
// Nor is a contact that no component on either side would hear: who hears is settled as the
// contact is recorded, by the exact hook (a pin that hears only collision entries records no
// exits), so a step among thousands of balls that nobody listens to records nothing.
class ContactBuffer {
 public:
  // Called before each sub-step and after the last one, so that sorting keeps time order.
  void NextPhase() { ++phase_; }
  void RecordBegin(cpArbiter* arbiter);
  void RecordSeparate(cpArbiter* arbiter);
  // Chipmunk resets an arbiter's bounce to the product of the two elasticities on every sub-step;
  // this puts back the one RecordBegin worked out (the larger of the two).
  static void ApplyBounce(cpArbiter* arbiter);

  // Puts the records in a stable order: by phase, entries of a phase before its exits, then by
  // the colliders' creation order. Within one sub-step Chipmunk finds new contacts before it
  // drops old ones, so this keeps cause before effect and does not depend on memory addresses.
  void Sort();
  std::vector<ContactEvent>& Events() { return events_; }
  void Clear() { events_.clear(); }

 private:
  ContactEvent& Append(ContactKind kind, Collider2D& a, Collider2D& b);
  static bool Heard(ContactKind kind, Collider2D& a, Collider2D& b);
  // Adjusts the touching count of a pair of multi-shape colliders; true when the pair's first
  // shape pair began (delta +1) or its last one ended (delta -1).
  bool CountPair(const Collider2D& a, const Collider2D& b, int delta);

  std::vector<ContactEvent> events_;
  ShapePairCounts pairs_;
  std::uint64_t phase_ = 0;
};

}  // namespace engine
