/*
 * Polls the upgrade level once per frame and compares it with the level of the frame before. A
 * rise plays the feedback each time, while the scale punch starts only if none is running. The
 * baseline is taken at start, so levels already owned by then cause no punch.
 */
#include "game/economy/UpgradePunch.h"

#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/tween/TweenRunner.h"

namespace {
constexpr int kVibrato = 6;
constexpr float kElasticity = 0.6f;
}  // namespace

void UpgradePunch::OnBeforeFirstFrame() {
  button_ = GetComponent<UpgradeButton>();
  lastLevel_ = Level();
}

// Gives 0 when the controller or the button is missing.
int UpgradePunch::Level() const {
  engine::Ref<UpgradeController> upgrades = UpgradeController::Instance();
  return upgrades && button_ ? upgrades->ReturnUpgradeLevel(button_->UpgradePath()) : 0;
}

void UpgradePunch::OnFrame() {
  const int level = Level();
  const bool rose = level > lastLevel_;
  // Stored before the early return, so a drop lowers the baseline and the next rise counts from
  // there.
  lastLevel_ = level;
  if (!rose) return;
  if (feedback) feedback->Play();
  if (punching_) return;
  punching_ = true;
  engine::Engine::Current()
      ->tweens()
      .PunchLocalScale(transform(), engine::Vector3(punch, punch, 0), duration, kVibrato, kElasticity)
      .WhenDone([self = engine::Ref<UpgradePunch>(this)] {
        if (self) self->punching_ = false;
      });
}

void UpgradePunch::Register(engine::ComponentRegistry& registry) {
  registry.Register<UpgradePunch>("UpgradePunch")
      .Field("punch", &UpgradePunch::punch)
      .Field("duration", &UpgradePunch::duration)
      .Field("feedback", &UpgradePunch::feedback);
}
