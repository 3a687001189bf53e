#pragma once

#include "platform/haptics/HapticPreset.h"

namespace engine {

// One pattern the haptics library played: which, and when (game clock, seconds).
struct HapticRecord {
  HapticPreset preset = HapticPreset::None;
  double time = 0;
};

}  // namespace engine
