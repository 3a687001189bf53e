/*
 * Swings its object from side to side around the position it started at, and gives a separate
 * object a scale punch when the hub reports dropped balls. The centre is taken once, by the first
 * frame's set-up or by JoinSweep, whichever comes first, and each frame's position is computed
 * afresh from it, so no error builds up.
 */
#include "game/board/BallDropPosition.h"

#include <cmath>
#include <string>

#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace {
constexpr float kPunchScale = 0.3f;
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1;
}  // namespace

void BallDropPosition::OnBeforeFirstFrame() {
  TakeStartpos();
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->OnBallDropped.Add(this, &BallDropPosition::PunchIt);
  } else {
    engine::Log::Warning("BallDropPosition on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: it will not punch when balls drop");
  }
}

void BallDropPosition::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->OnBallDropped.Remove(this, &BallDropPosition::PunchIt);
}

void BallDropPosition::OnFrame() { FollowSweep(); }

// Puts the object on the sweep at once, without waiting for its next frame. It may run before
// OnBeforeFirstFrame, so it takes the centre itself.
void BallDropPosition::JoinSweep() {
  TakeStartpos();
  FollowSweep();
}

void BallDropPosition::TakeStartpos() {
  if (startposTaken_) return;  // it stands on the sweep now, no longer at the centre
  startpos = transform().Position();
  startposTaken_ = true;
}

void BallDropPosition::FollowSweep() {
  // The game clock of this frame, so the sweep follows the time scale and a pause holds it.
  const float t = static_cast<float>(engine::Time::Clock());
  // With a range of 3 and a speed of 2, x is at the centre at t = 0 and 3 units to the right at
  // about 0.79 s, where t * speed reaches pi / 2. Since t is the shared clock, objects of equal
  // speed swing in step whenever they were made.
  transform().SetPosition({startpos.x + movementRange * std::sin(t * speed), startpos.y, startpos.z});
}

void BallDropPosition::PunchIt(int /*ballCount*/) {
  // A drop during a punch is ignored, not queued, and the number of balls plays no part. Without a
  // target the flag is never set.
  if (isPunching || !objectToPunch) return;
  isPunching = true;
  const engine::Vector3 punch(kPunchScale, kPunchScale, kPunchScale);
  engine::Engine::Current()
      ->tweens()
      .PunchLocalScale(objectToPunch->transform(), punch, kPunchSeconds, kPunchVibrato, kPunchElasticity)
      .WhenDone([self = engine::Ref<BallDropPosition>(this)] {
        // The Ref covers this component being destroyed while the punch still runs.
        if (self) self->isPunching = false;
      });
}

void BallDropPosition::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallDropPosition>("BallDropPosition")
      .Field("movementRange", &BallDropPosition::movementRange).Range(0, 100)
      .Field("speed", &BallDropPosition::speed).Range(-100, 100)
      .Field("objectToPunch", &BallDropPosition::objectToPunch)
      .Operation("PunchIt", &BallDropPosition::PunchIt);
}
