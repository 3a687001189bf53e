/*
 * Turns one ball entering the gate into several and gives the gate a visible punch. A trigger
 * entry is filtered by tag, then the extra balls are spawned where the ball is, and last the punch
 * starts if none is running. The canPunch flag ties the two ends of a punch together: it is
 * cleared at the start and set again when the tween is done.
 */
#include "game/board/BallMultiplier.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/random/Random.h"
#include "platform/render/TextMesh.h"

void BallMultiplier::OnBeforeFirstFrame() {
  if (text) text->SetText("x" + std::to_string(multiplierAmount));
  if (multiplierAmount > 1 && !bonusBall)
    engine::Log::Warning("BallMultiplier on '" + gameObject().Name() +
                         "' has no bonusBall template; it will add no balls");
}

void BallMultiplier::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Ball")) return;
  const engine::Rigidbody2D* body = other.AttachedRigidbody();
  AddBonusBalls(body ? body->transform().Position() : other.transform().Position());
  if (canPunch) Punch();
}

void BallMultiplier::AddBonusBalls(engine::Vector3 at) {
  if (!bonusBall) return;
  engine::ObjectPool& pool = engine::Engine::Current()->pool();
  // Counting from 1 leaves out the ball that touched the gate: an amount of 3 spawns two extras,
  // while 1 or 0 spawns none.
  for (int i = 1; i < multiplierAmount; ++i) {
    engine::GameObject& extra = pool.Spawn(*bonusBall, at, engine::Quaternion::Identity());
    engine::Rigidbody2D* extraBody = extra.GetComponentInChildren<engine::Rigidbody2D>();
    // Drawn anew for each extra so that they spread out: the push lies between -120 and 120 along
    // x.
    const float r = engine::Random::Range(-kMaxSidewaysDraw, kMaxSidewaysDraw);
    if (extraBody) extraBody->AddForce({r * kSidewaysForce, 0}, engine::ForceMode2D::Force);
  }
}

void BallMultiplier::Punch() {
  canPunch = false;
  engine::Engine::Current()
      ->tweens()
      .PunchLocalScale(transform(), engine::Vector3(0.2f, 0.2f, 0.2f), punchTimer, 10, 1)
      .WhenDone([gate = engine::Ref<BallMultiplier>(this)] {
        // The gate may be destroyed while its punch runs, so the callback holds a Ref and checks
        // it first.
        if (gate) gate->canPunch = true;
      });
}

void BallMultiplier::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallMultiplier>("BallMultiplier")
      .Field("bonusBall", &BallMultiplier::bonusBall)
      .Field("multiplierAmount", &BallMultiplier::multiplierAmount).Range(0, 20)
      .Field("text", &BallMultiplier::text)
      .Field("punchTimer", &BallMultiplier::punchTimer).Range(0, 60);
}
