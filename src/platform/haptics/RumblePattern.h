#pragma once

#include <cstdint>

#include "platform/haptics/HapticPreset.h"

namespace engine {

// How a preset feels on a game controller: the strength of its two rumble motors (0 to 1; the
// low-frequency motor is the heavy one) and how long they run.
struct RumblePattern {
  float lowFrequency = 0;
  float highFrequency = 0;
  std::uint32_t milliseconds = 0;

  // The pattern of a playable preset: impacts grow from soft and light to heavy and rigid
  // (short and sharp); the notifications last longer, failure the longest and heaviest.
  static RumblePattern Of(HapticPreset preset);
};

}  // namespace engine
