#pragma once

#include "game/economy/UpgradePaths.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class FeedbackPlayer;
}  // namespace engine
class UpgradeButton;

// The purchase moment on an upgrade button: when its path's level rises (whoever bought it), the
// button swells and springs back, and its feedback player (sparks over the button) plays. It only watches the level through the UpgradeController; the
// button's own checks and label are left as they are.
class UpgradePunch : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

  float punch = 0.18f;     // how much larger at the swell's top
  float duration = 0.35f;  // seconds of the spring
  engine::Ref<engine::FeedbackPlayer> feedback;  // optional

  bool IsPunching() const { return punching_; }

 private:
  int Level() const;

  engine::Ref<UpgradeButton> button_;
  int lastLevel_ = 0;
  bool punching_ = false;
};
