/*
 * Turns each ball that enters the trigger area into a call to the session's Caught, and punches
 * the catcher only when the session accepts the ball. Without a session the ball passes with no
 * effect.
 */
#include "game/challenge/ChallengeCatcher.h"

#include <string>

#include "game/challenge/ChallengeSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/TextMesh.h"

namespace {
constexpr engine::Vector3 kCatchPunch{0, -0.15f, 0};
constexpr float kCatchPunchSeconds = 0.2f;
}  // namespace

void ChallengeCatcher::OnBeforeFirstFrame() {
  // Written once, so a later change of value pays differently but is not shown.
  if (valueText) valueText->SetText("$" + std::to_string(value));
}

void ChallengeCatcher::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Ball")) return;
  // The ball's collider sits on a child of its body: the session tracks the body's object.
  engine::Rigidbody2D* body = other.AttachedRigidbody();
  // Caught compares object addresses, so the child's own object would be refused as unknown.
  engine::GameObject& ball = body ? body->gameObject() : other.gameObject();
  engine::Ref<ChallengeSession> session = ChallengeSession::Instance();
  if (session && session->Caught(ball, value)) Punch();
}

void ChallengeCatcher::Punch() {
  // A catch during a running punch still pays; it just starts no second, overlapping one.
  if (punching_) return;
  punching_ = true;
  engine::Engine::Current()
      ->tweens()
      .PunchLocalPosition(transform(), kCatchPunch, kCatchPunchSeconds, 8, 1)
      .WhenDone([self = engine::Ref<ChallengeCatcher>(this)] {
        // The catcher may be destroyed before the punch ends, hence the Ref check.
        if (self) self->punching_ = false;
      });
}

void ChallengeCatcher::Register(engine::ComponentRegistry& registry) {
  registry.Register<ChallengeCatcher>("ChallengeCatcher")
      .Field("value", &ChallengeCatcher::value).Range(0, 1000000)
      .Field("valueText", &ChallengeCatcher::valueText);
}
