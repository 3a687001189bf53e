#pragma once

#include <cstdint>

#include "framework/managers/Singleton.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class FeedbackPlayer;
}  // namespace engine

// The sound of balls on pins. Pins live in board templates and cannot point at a scene object,
// so each pin that starts a bounce tells the scene's one PinSound, which plays its feedback
// player; the player's cooldown throttles a shower's hundreds of hits to a patter.
class PinSound : public Singleton<PinSound> {
 public:
  engine::Ref<engine::FeedbackPlayer> feedback;

  void Hit();
  // What a pin calls: the scene's PinSound hears the hit, if there is one. Never searches the
  // scene, so a scene without one pays nothing per hit.
  static void Notify();

  std::uint64_t Hits() const { return hits_; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  std::uint64_t hits_ = 0;
};
