#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}  // namespace engine

// A bonus-ball trigger: a UI object (a RectTransform, a raycast-target graphic and a Button
// whose onClick the template binds to TriggerBOnus) that falls down the screen and vanishes
// once its lifetime is over. Tapping it in time raises the hub's BonusBallTriggered, and the
// ball spawner starts a shower.
//
// The tap reaches it as any UI button press does: the engine's button presser clicks the
// Button when a finger goes down and comes off on it. A finger on the trigger is over the
// interface, so the board does not drop a burst for it as well.
class BonusBallTrigger : public engine::Component {
 public:
  static constexpr float kDefaultFallSpeed = 200;  // canvas units per second
  static constexpr float kDefaultLifeTime = 10;    // seconds

  // The click handler: raises BonusBallTriggered and destroys the trigger. A trigger already on
  // its way out does nothing, so two taps in one frame start one shower.
  void TriggerBOnus();

  float TimeCounter() const { return timeCounter; }

  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Fall(float distance);

  float FallSpeed = kDefaultFallSpeed;
  float lifeTime = kDefaultLifeTime;
  float timeCounter = 0;
};
