#pragma once

#include "platform/haptics/RumblePattern.h"

namespace engine {

// Something that can feel a haptic pattern: a game controller's motors (GameControllerRumble),
// or a test's recorder.
class RumbleDevice {
 public:
  virtual ~RumbleDevice() = default;
  // Plays the pattern now, replacing one still running; false when no device could take it.
  virtual bool Rumble(const RumblePattern& pattern) = 0;
};

}  // namespace engine
