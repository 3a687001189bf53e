#pragma once

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class FeedbackPlayer;
}  // namespace engine

// Plays its feedback player (a fanfare, a haptic) when a timed bonus starts. The hub's
// BonusStarted carries the bonus kind, which the framework's event-bound triggers cannot bind
// to, so this listens to the hub itself.
class BonusStartCue : public engine::Component {
 public:
  engine::Ref<engine::FeedbackPlayer> feedback;

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Started(BonusTypes type);
};
