/*
 * Picks a rig once a frame, starts a blend when the pick has changed, and writes the resulting
 * pose to its own transform. A blend stores only its start pose and elapsed time. The goal is read
 * from the rig again each frame, so the blend ends on a moving rig without a jump.
 */
#include "platform/vcam/CameraBrain.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {

VirtualCamera* CameraBrain::ChooseRig() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* rig : scene().FindComponents<VirtualCamera>()) {
    if (!rig->IsActiveAndEnabled() || rig->IsMarkedForDestroy()) continue;
    if (!best || rig->Priority() > best->Priority() ||
        (rig->Priority() == best->Priority() && rig->RaiseOrder() > best->RaiseOrder()))
      best = rig;
  }
  return best;
}

void CameraBrain::OnAfterFrame() {
  VirtualCamera* rig = ChooseRig();
  if (!rig) {
    // The transform stays where it is, and clearing active_ makes the next rig a cut rather than a
    // blend.
    active_ = nullptr;
    blending_ = false;
    return;
  }
  if (active_.Get() != rig) StartBlend(*rig);
  CameraPose goal = rig->Pose();
  CameraPose pose = blending_ ? BlendedPose(goal) : goal;
  transform().SetPositionAndRotation(pose.position, pose.rotation);
}

void CameraBrain::StartBlend(VirtualCamera& rig) {
  // The first rig is cut to: there is nothing to blend from.
  blending_ = active_ && blendTime > 0;
  // Assigned only after the test above, which reads whether an earlier rig was held.
  active_ = &rig;
  from_ = {transform().Position(), transform().Rotation()};
  elapsed_ = 0;
}

CameraPose CameraBrain::BlendedPose(const CameraPose& goal) {
  elapsed_ += Time::Delta();
  // With blendTime 2 and 0.5 seconds elapsed, t is 0.25 before easing.
  float t = elapsed_ / blendTime;
  if (t >= 1) {
    blending_ = false;
    return goal;
  }
  float eased = EvaluateEasing(blendEasing, t);
  return {Vector3::Lerp(from_.position, goal.position, eased), Quaternion::Slerp(from_.rotation, goal.rotation, eased)};
}

void CameraBrain::Register(ComponentRegistry& registry) {
  registry.Register<CameraBrain>("CameraBrain")
      .Field("blendTime", &CameraBrain::blendTime)
      .Range(0, 1e4)
      .Field("blendEasing", &CameraBrain::blendEasing);
}

}  // namespace engine
