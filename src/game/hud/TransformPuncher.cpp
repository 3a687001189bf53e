/*
 * Starts a short scale punch when the hub reports a change. The isMoney flag picks the
 * notifications to follow, and both TryPunch overloads lead to Punch, which lets one pulse run at
 * a time. OnDestroy stops the tweens and undoes the subscriptions.
 */
#include "game/hud/TransformPuncher.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace {
constexpr float kPunchScale = 0.2f;
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1;

// The overloads as plain member pointers, for subscribing and unsubscribing.
constexpr void (TransformPuncher::*kMoneyPunch)(float) = &TransformPuncher::TryPunch;
constexpr void (TransformPuncher::*kBallPunch)(int) = &TransformPuncher::TryPunch;
}  // namespace

void TransformPuncher::OnBeforeFirstFrame() {
  auto hub = NoTemplateActionManager::Instance();
  if (!hub) {
    engine::Log::Warning("TransformPuncher on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: it will not pulse");
    return;
  }
  // OnDestroy reads the same flag to decide what to remove, so isMoney must keep its value in
  // between, or the handlers added here would not be matched.
  if (isMoney) {
    hub->MoneyChanged.Add(this, kMoneyPunch);
  } else {
    hub->OnBallDropped.Add(this, kBallPunch);
    hub->OnBallRegained.Add(this, kBallPunch);
  }
}

void TransformPuncher::OnDestroy() {
  // Comes before the hub check, so the tweens on this transform are stopped even when no hub
  // exists.
  if (auto* engine = engine::Engine::Current()) engine->tweens().KillAll(transform());
  auto hub = NoTemplateActionManager::Instance();
  if (!hub) return;
  if (isMoney) {
    hub->MoneyChanged.Remove(this, kMoneyPunch);
  } else {
    hub->OnBallDropped.Remove(this, kBallPunch);
    hub->OnBallRegained.Remove(this, kBallPunch);
  }
}

void TransformPuncher::TryPunch(float /*money*/) { Punch(); }
void TransformPuncher::TryPunch(int /*ball*/) { Punch(); }

void TransformPuncher::Punch() {
  if (isPunching) return;
  // Set before the tween starts and cleared when it is done. A ball dropped and another regained
  // within those 0.2 seconds therefore give one pulse.
  isPunching = true;
  const engine::Vector3 punch(kPunchScale, kPunchScale, kPunchScale);
  engine::Engine::Current()
      ->tweens()
      .PunchLocalScale(transform(), punch, kPunchSeconds, kPunchVibrato, kPunchElasticity)
      .WhenDone([self = engine::Ref<TransformPuncher>(this)] {
        if (self) self->isPunching = false;
      });
}

// TryPunch is overloaded, so its bare member pointer would be ambiguous; the lambda's float
// parameter selects the money form.
void TransformPuncher::Register(engine::ComponentRegistry& registry) {
  // Listener lists reach the float form (money); the int form only the hub calls.
  registry.Register<TransformPuncher>("TransformPuncher")
      .Field("isMoney", &TransformPuncher::isMoney)
      .Field("isPunching", &TransformPuncher::isPunching)
      .Operation("TryPunch", [](TransformPuncher& puncher, float money) { puncher.TryPunch(money); }).Range(-1e15, 1e15);
}
