#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class TouchInput;
struct Finger;
}  // namespace engine
class BallSpawner;

// Turns taps on the board into ball bursts of the BallSpawner on the same object. Where the
// tap lands does not matter (balls always come from the drop point); a tap on the interface is
// the interface's, not the board's.
class PlayerController : public engine::Component {
 public:
  // The touch input's finger-tap notification.
  void SpawnBall(const engine::Finger& finger);

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<BallSpawner> _ballSpawner;
  // The touch input it subscribed to, so that it signs off from that same one; the engine that
  // owns it outlives the scene this component lives in.
  engine::TouchInput* subscribedTo_ = nullptr;
};
