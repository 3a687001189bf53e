#pragma once

#include "framework/core/UpdateMethod.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// Makes its object follow another object's world position (per axis, optionally keeping the
// offset it had on creation) and rotation, each optionally smoothed, at the moment
// `updateMethod` chooses. Without a target it does nothing.
class TargetFollower : public engine::Component {
 public:
  TargetFollower();
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnFixedStep() override;

  // One follow step of `dt` seconds (the hooks call it with the frame time or the fixed step).
  void Follow(float dt);

  engine::Ref<engine::GameObject> Aim() const { return target; }
  engine::Vector3 FollowPositionOffset() const { return followPositionOffset; }

  static void Register(engine::ComponentRegistry& registry);

  // Authored settings; public so that scene files and tests can set them.
  engine::Ref<engine::GameObject> target;
  bool followPosition = false;
  bool preserveOffset = false;
  bool followPositionWithLerp = false;
  bool followPosX, followPosY, followPosZ;
  float followPositionLerpSpeed = 0;
  bool followRotation = false;
  bool followRotationWithLerp = false;
  float followRotationLerpSpeed = 0;
  Core::Enums::UpdateMethod updateMethod = Core::Enums::UpdateMethod::PerFrame;

 private:
  void FollowPosition(float dt);
  void FollowRotation(float dt);

  void TakeOffset();

  engine::Vector3 followPositionOffset;
  bool offsetTaken_ = false;
};

}  // namespace Managers
