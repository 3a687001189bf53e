#pragma once

#include <limits>

#include "framework/managers/Singleton.h"
#include "platform/haptics/HapticPreset.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// The one place that plays haptic patterns for triggers: a request that comes less than
// `minBreak` seconds of game time after the last pattern it played is dropped, so a burst of
// actions does not buzz the player's hand. The game clock is the scaled one: a faster game
// shortens the real break. The first request always plays.
class HapticManager : public Singleton<HapticManager> {
 public:
  // Plays the preset through the haptics library unless the last one was too recent.
  void Haptic(engine::HapticPreset preset);

  float MinBreak() const { return minBreak; }
  void SetMinBreak(float seconds) { minBreak = seconds; }

  bool showHaptic = false;  // shown by tools; no role at run time

  // The manager, its fields and Haptic (by preset number) for listener lists.
  static void Register(engine::ComponentRegistry& registry);

 private:
  float minBreak = 0;
  double _lastHapticTime = -std::numeric_limits<double>::infinity();
};

}  // namespace Managers
