#include "platform/vcam/VirtualCamera.h"

#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {

namespace {
// Raises across all rigs, in order; a later raise has a larger number.
std::uint64_t nextRaise = 1;
constexpr float kSameSpot = 1e-12f;
}  // namespace

void VirtualCamera::OnEnable() { StampRaise(); }

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  StampRaise();
}

void VirtualCamera::StampRaise() { raiseOrder_ = nextRaise++; }

CameraPose VirtualCamera::Pose() const {
  CameraPose pose{transform().Position(), transform().Rotation()};
  if (follow_) pose.position = follow_->transform().Position() + body_.followOffset;
  if (lookAt_) {
    Vector3 toAim = lookAt_->transform().Position() + aim_.aimOffset - pose.position;
    if (toAim.SquaredLength() > kSameSpot) pose.rotation = Quaternion::LookRotation(toAim);
  }
  return pose;
}

void VirtualCamera::Register(ComponentRegistry& registry) {
  registry.Register<VirtualCamera>("VirtualCamera")
      .Property("priority", &VirtualCamera::SetPriority)
      .Property("follow", &VirtualCamera::SetFollowTarget)
      .Property("lookAt", &VirtualCamera::SetLookAtTarget)
      // Offsets as far as positions go: two larger ones overflow the line of sight.
      .Property("followOffset", [](VirtualCamera& rig, Vector3 offset) { rig.Body().followOffset = offset; })
      .Range(-1e5, 1e5)
      .Property("aimOffset", [](VirtualCamera& rig, Vector3 offset) { rig.Aim().aimOffset = offset; })
      .Range(-1e5, 1e5);
}

}  // namespace engine
