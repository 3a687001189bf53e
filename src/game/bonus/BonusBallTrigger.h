#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
class TouchInput;
struct Finger;
}  // namespace engine

// A bonus-ball trigger: a UI object (a RectTransform, a raycast-target graphic and a Button
// whose onClick the template binds to TriggerBOnus) that falls down the screen and vanishes
// once its lifetime is over. Tapping it in time raises the hub's BonusBallTriggered, and the
// ball spawner starts a shower.
//
// The touch input does not press buttons by itself, so the trigger listens to finger taps and
// presses its own Button when the tap lands on it (the topmost button under the finger). A tap
// on the trigger is over the interface, so the board does not drop a burst for it as well.
class BonusBallTrigger : public engine::Component {
 public:
  static constexpr float kDefaultFallSpeed = 200;  // canvas units per second
  static constexpr float kDefaultLifeTime = 10;    // seconds

  // The tap handler: raises BonusBallTriggered and destroys the trigger. A trigger already on
  // its way out does nothing, so two taps in one frame start one shower.
  void TriggerBOnus();
  // The touch input's finger-tap notification.
  void PressIfTapped(const engine::Finger& finger);

  float TimeCounter() const { return timeCounter; }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Fall(float distance);

  float FallSpeed = kDefaultFallSpeed;
  float lifeTime = kDefaultLifeTime;
  float timeCounter = 0;
  // The touch input it subscribed to, so that it signs off from that same one.
  engine::TouchInput* subscribedTo_ = nullptr;
};
