#pragma once

// The board-play test world with the HUD components registered as well, for the counters,
// the puncher and the tutorial hint, authored as small templates the way scenes author them.

#include "game/GameRegistration.h"
#include "game/board/BoardTestWorld.h"
#include "platform/core/Time.h"

namespace hud_test {

struct HudWorld : board_test::BoardWorld {
  HudWorld() { RegisterHudComponents(registry); }
};

// The clock is the engine's, shared by every world: put the scale back after a test.
struct TimeScale {
  explicit TimeScale(float scale) { engine::Time::SetScale(scale); }
  ~TimeScale() { engine::Time::SetScale(1); }
};

}  // namespace hud_test
