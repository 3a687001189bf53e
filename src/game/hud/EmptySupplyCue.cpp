/*
 * Runs a countdown, left_, that a refused tap sets to showTime and OnFrame brings down to 0. The
 * share of time left is the strength with which Apply tints and enlarges the counter, so the cue
 * is strongest at the tap and fades out. Whether a tap is refused depends on the ball count
 * sampled in the last frame and on the free-balls flag kept by the hub's handlers.
 */
#include "game/hud/EmptySupplyCue.h"

#include <algorithm>
#include <cmath>

#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/BonusTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/input/TouchInput.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/TextMesh.h"

namespace {
constexpr float kSwell = 0.35f;  // how much larger the counter grows at the cue's start
}  // namespace

void EmptySupplyCue::OnBeforeFirstFrame() {
  supply_ = scene().FindComponent<BoardBallController>();
  if (counter) {
    // The authored look is saved before a cue can alter it, since Apply works out each step from
    // these values and not from the counter's current ones.
    counterColor_ = counter->GetColor();
    counterScale_ = counter->transform().LocalScale();
  }
  if (message) message->SetActive(false);
  if (supply_) inHandBeforeTap_ = supply_->CurrentBallCount();
  touch_ = &engine::Engine::Current()->touch();
  touch_->FingerTap.Add(this, &EmptySupplyCue::OnTap);
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->BonusStarted.Add(this, &EmptySupplyCue::OnBonusStarted);
    hub->BonusEnded.Add(this, &EmptySupplyCue::OnBonusEnded);
  }
}

void EmptySupplyCue::OnDestroy() {
  if (touch_) touch_->FingerTap.Remove(this, &EmptySupplyCue::OnTap);
  touch_ = nullptr;
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->BonusStarted.Remove(this, &EmptySupplyCue::OnBonusStarted);
    hub->BonusEnded.Remove(this, &EmptySupplyCue::OnBonusEnded);
  }
}

void EmptySupplyCue::OnFrame() {
  // Sampled even while no cue runs. OnTap must see the count from before the tap, or a tap that
  // drops the last ball would find 0 and look refused.
  if (supply_) inHandBeforeTap_ = supply_->CurrentBallCount();
  if (left_ <= 0) return;
  // Clamped at 0, so the last Apply gets strength 0 and restores the exact colour and scale.
  left_ = std::max(0.0f, left_ - engine::Time::Delta());
  Apply(showTime > 0 ? left_ / showTime : 0);
  if (left_ <= 0 && message) message->SetActive(false);
}

void EmptySupplyCue::OnTap(const engine::Finger& finger) {
  if (finger.isOverGui || freeBalls_ || !supply_ || inHandBeforeTap_ > 0) return;
  // A refused tap during a running cue starts the countdown again from the full time.
  left_ = showTime;
  if (message) message->SetActive(true);
  if (feedback) feedback->Play();
  Apply(1);
}

void EmptySupplyCue::OnBonusStarted(BonusTypes type) { freeBalls_ = type == BonusTypes::FreeBalls; }

void EmptySupplyCue::OnBonusEnded() { freeBalls_ = false; }

// strength 1 at the cue's start, 0 when it is over: the counter back in its own colour and size.
void EmptySupplyCue::Apply(float strength) {
  if (!counter) return;
  const engine::Color c = counterColor_;
  const float t = strength;
  counter->SetColor({c.r + (cueColor.r - c.r) * t, c.g + (cueColor.g - c.g) * t, c.b + (cueColor.b - c.b) * t, c.a});
  // Squaring makes the size settle faster than the colour. With 0.6 of 1.2 seconds left, t is 0.5:
  // the colour is halfway, but the scale is 1 + 0.35 * 0.25 = 1.0875 times the saved one.
  counter->transform().SetLocalScale(counterScale_ * (1 + kSwell * t * t));
}

void EmptySupplyCue::Register(engine::ComponentRegistry& registry) {
  registry.Register<EmptySupplyCue>("EmptySupplyCue")
      .Field("counter", &EmptySupplyCue::counter)
      .Field("message", &EmptySupplyCue::message)
      .Field("feedback", &EmptySupplyCue::feedback)
      .Field("cueColor", &EmptySupplyCue::cueColor)
      .Field("showTime", &EmptySupplyCue::showTime);
}
