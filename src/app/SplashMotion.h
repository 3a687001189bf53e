#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

// The boot splash's moving ball: it sweeps from side to side like the game's drop point and
// hops over the pegs, on the unscaled clock so the splash moves even while the game is paused.
// Its object's authored position is the middle of the sweep.
class SplashMotion : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  float sweepWidth = 1.5f;   // world units either side of the middle
  float sweepPeriod = 2.4f;  // seconds for a full left-right-left sweep
  float hopHeight = 0.35f;   // world units above the middle at the top of a hop
  engine::Vector3 middle_;
  double startedAt_ = 0;
};
