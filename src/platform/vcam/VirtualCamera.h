#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/AimStage.h"
#include "platform/vcam/BodyStage.h"

namespace engine {

class ComponentRegistry;

// Where a camera would be and where it would look.
struct CameraPose {
  Vector3 position;
  Quaternion rotation;
};

// A camera rig: it does not draw, it proposes a pose for the main camera. The CameraBrain on the
// main camera follows the enabled rig with the highest priority; among equal priorities the rig
// raised last (priority set or enabled most recently) wins.
class VirtualCamera : public Component {
 public:
  void OnEnable() override;

  int Priority() const { return priority_; }
  // Sets the priority and counts as a raise, so a tie goes to this rig.
  void SetPriority(int priority);
  std::uint64_t RaiseOrder() const { return raiseOrder_; }

  Ref<GameObject> FollowTarget() const { return follow_; }
  void SetFollowTarget(Ref<GameObject> target) { follow_ = target; }
  Ref<GameObject> LookAtTarget() const { return lookAt_; }
  void SetLookAtTarget(Ref<GameObject> target) { lookAt_ = target; }

  BodyStage& Body() { return body_; }
  AimStage& Aim() { return aim_; }

  // The pose the rig asks for now, read from its targets (or its own transform without them).
  CameraPose Pose() const;

  static void Register(ComponentRegistry& registry);

 private:
  void StampRaise();

  int priority_ = 10;
  std::uint64_t raiseOrder_ = 0;
  Ref<GameObject> follow_;
  Ref<GameObject> lookAt_;
  BodyStage body_;
  AimStage aim_;
};

}  // namespace engine
