/*
 * Checked setters and the reset for the engine's static clocks; a refused value is logged and
 * leaves the old one in force.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/log/Log.h"

namespace engine {

void Time::SetFixedDelta(float seconds) {
  // NaN fails every comparison, so the negated test refuses it too.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Log::Error("The fixed step must be a positive number of seconds");
    return;
  }
  fixedDelta_ = seconds;
}

void Time::SetScale(float scale) {
  if (!(scale >= 0) || !std::isfinite(scale)) {
    Log::Error("The time scale must be zero or more");
    return;
  }
  scale_ = scale;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  fixedDelta_ = 0.02f;
  scale_ = 1;
  clock_ = unscaledClock_ = 0;
  frameCount_ = 0;
  inFixedStep_ = false;
}

}  // namespace engine
