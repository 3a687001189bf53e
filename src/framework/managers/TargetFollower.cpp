/*
 * Moves and turns the component's object towards its target once per step. The three hooks each
 * compare `updateMethod` with their own moment, so one of them at most runs Follow for a given
 * setting, with the delta that belongs to it. Follow then hands that delta to the position and
 * rotation steps, which read the target's current transform and write the object's own. The offset
 * used by the position step has to be taken first, at creation or before the first frame.
 */
#include "framework/managers/TargetFollower.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

using Core::Enums::UpdateMethod;
using engine::Vector3;

namespace {
// The clamp keeps a long frame from overshooting: speed 5 with dt 0.02 gives 0.1, while speed 5
// with dt 0.5 gives 2.5 and is cut to 1, landing on the goal. A speed of 0 gives 0, so a smoothed
// follower stays put.
float StepFactor(float speed, float dt) { return std::clamp(speed * dt, 0.f, 1.f); }

// The normalised linear interpolation between two rotations, along the shorter way.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so flipping b when the dot product is
  // negative takes the shorter arc.
  float sign = dot < 0 ? -1.f : 1.f;
  engine::Quaternion q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                       a.w + (sign * b.w - a.w) * t};
  return q.Normalized();
}
}  // namespace

TargetFollower::TargetFollower() : followPosX(true), followPosY(true), followPosZ(true) {}

void TargetFollower::OnCreate() { TakeOffset(); }

// A follower whose target is set after creation (scene files, code) takes its offset before its
// first frame instead, so that preserveOffset keeps the authored arrangement.
void TargetFollower::OnBeforeFirstFrame() {
  if (!offsetTaken_) TakeOffset();
}

void TargetFollower::TakeOffset() {
  if (!target) return;
  // A world-space difference that is not turned with the target: a follower 2 units along x stays
  // there when the target rotates.
  followPositionOffset = transform().Position() - target->transform().Position();
  offsetTaken_ = true;
}

void TargetFollower::OnFrame() {
  if (updateMethod == UpdateMethod::PerFrame) Follow(engine::Time::Delta());
}

void TargetFollower::OnAfterFrame() {
  if (updateMethod == UpdateMethod::AfterFrame) Follow(engine::Time::Delta());
}

void TargetFollower::OnFixedStep() {
  if (updateMethod == UpdateMethod::FixedStep) Follow(engine::Time::FixedDelta());
}

void TargetFollower::Follow(float dt) {
  if (!target) return;
  if (followPosition) FollowPosition(dt);
  if (followRotation) FollowRotation(dt);
}

void TargetFollower::FollowPosition(float dt) {
  Vector3 own = transform().Position();
  Vector3 goal = target->transform().Position();
  if (preserveOffset) goal = goal + followPositionOffset;
  // Switched-off axes are pinned after the offset is added and before smoothing, so neither can
  // move them.
  if (!followPosX) goal.x = own.x;
  if (!followPosY) goal.y = own.y;
  if (!followPosZ) goal.z = own.z;
  if (followPositionWithLerp) goal = Vector3::Lerp(own, goal, StepFactor(followPositionLerpSpeed, dt));
  transform().SetPosition(goal);
}

void TargetFollower::FollowRotation(float dt) {
  engine::Quaternion goal = target->transform().Rotation();
  if (followRotationWithLerp) goal = Nlerp(transform().Rotation(), goal, StepFactor(followRotationLerpSpeed, dt));
  transform().SetRotation(goal);
}

void TargetFollower::Register(engine::ComponentRegistry& registry) {
  registry.Register<TargetFollower>("TargetFollower")
      .Field("target", &TargetFollower::target)
      .Field("followPosition", &TargetFollower::followPosition)
      .Field("preserveOffset", &TargetFollower::preserveOffset)
      .Field("followPositionWithLerp", &TargetFollower::followPositionWithLerp)
      .Field("followPosX", &TargetFollower::followPosX)
      .Field("followPosY", &TargetFollower::followPosY)
      .Field("followPosZ", &TargetFollower::followPosZ)
      .Field("followPositionLerpSpeed", &TargetFollower::followPositionLerpSpeed)
      .Field("followRotation", &TargetFollower::followRotation)
      .Field("followRotationWithLerp", &TargetFollower::followRotationWithLerp)
      .Field("followRotationLerpSpeed", &TargetFollower::followRotationLerpSpeed)
      .Field("updateMethod", &TargetFollower::updateMethod);
}

}  // namespace Managers
