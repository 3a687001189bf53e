#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/vcam/VirtualCamera.h"

namespace engine {

class ComponentRegistry;

// Sits on the main camera and moves it, after all per-frame work, to the pose of the live rig
// with the highest priority (ties: the rig raised last). When another rig takes over, the camera
// blends from where it is at that moment to the new rig's moving pose over `blendTime` seconds,
// bent by `blendEasing`; a switch during a blend starts again from the pose reached. The first
// rig, and any rig with a blend time of 0, is cut to at once.
class CameraBrain : public Component {
 public:
  void OnAfterFrame() override;

  // The rig the brain follows now; absent before the first frame or with no live rig.
  Ref<VirtualCamera> ActiveRig() const { return active_; }
  // The live rig that should drive the camera, or nullptr.
  VirtualCamera* ChooseRig() const;
  bool IsBlending() const { return blending_; }

  float blendTime = 2;
  Easing blendEasing = Easing::InOutQuad;

  static void Register(ComponentRegistry& registry);

 private:
  void StartBlend(VirtualCamera& rig);
  CameraPose BlendedPose(const CameraPose& goal);

  Ref<VirtualCamera> active_;
  CameraPose from_;
  float elapsed_ = 0;
  bool blending_ = false;
};

}  // namespace engine
