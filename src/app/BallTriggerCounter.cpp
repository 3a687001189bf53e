/*
 * Sorts what enters the trigger by the tag of its object into one of two running counts, which
 * start at zero and only go up.
 */
#include "app/BallTriggerCounter.h"

#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/registry/ComponentRegistry.h"

void BallTriggerCounter::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::GameObject& ball = other.gameObject();
  if (ball.CompareTag("Ball"))
    ++balls_;
  else if (ball.CompareTag("BonusBall"))
    ++bonusBalls_;
}

void BallTriggerCounter::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallTriggerCounter>("BallTriggerCounter");
}
