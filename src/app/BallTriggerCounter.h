#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Counts the balls that enter the trigger of its object, the way catchers and routes see them:
// colliders tagged "Ball" and "BonusBall", everything else ignored. The play summary adds one to
// every catcher and route of the board on show; since the physics tells every component of the
// collider's object, the counter hears exactly what the catcher or route hears, and the game's
// components stay as they are.
class BallTriggerCounter : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  std::uint64_t Balls() const { return balls_; }
  std::uint64_t BonusBalls() const { return bonusBalls_; }
  std::uint64_t Total() const { return balls_ + bonusBalls_; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  std::uint64_t balls_ = 0;
  std::uint64_t bonusBalls_ = 0;
};
