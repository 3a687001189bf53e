#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class FeedbackPlayer;
}  // namespace engine

// The burst of a tapped bonus-ball trigger. The trigger itself is gone in the frame it is tapped,
// so this stands in for it: on the hub's BonusBallTriggered it moves its own object to where the
// finger on the trigger let go (on the plane `distance` ahead of the main camera; where it stands
// when no finger clicked it, a scripted call) and plays its feedback player there (sparks, a pop,
// a haptic).
class TriggerBurst : public engine::Component {
 public:
  engine::Ref<engine::FeedbackPlayer> feedback;
  float distance = 7;  // world units ahead of the camera

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  std::uint64_t Bursts() const { return bursts_; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Burst();

  std::uint64_t bursts_ = 0;
};
