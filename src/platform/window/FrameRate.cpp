/*
 * Holds the frame rate settings and works out how long a frame should last and how much of that
 * the loop must sleep. A refused setting leaves the old value in place, so the calculations never
 * meet a target of zero.
 */
#include "platform/window/FrameRate.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"

namespace engine {

bool FrameRate::SetTarget(int framesPerSecond) {
  if (framesPerSecond != kUnlimited && (framesPerSecond < 1 || framesPerSecond > kMaxTarget)) {
    Log::Error("FrameRate::SetTarget: the target must be " + std::to_string(kUnlimited) +
               " (as fast as vsync allows) or 1 to " + std::to_string(kMaxTarget) +
               " frames a second, got " + std::to_string(framesPerSecond));
    return false;
  }
  target_ = framesPerSecond;
  return true;
}

bool FrameRate::SetVSyncCount(int count) {
  if (count < 0 || count > kMaxVSyncCount) {
    Log::Error("FrameRate::SetVSyncCount: the count must be 0 (vsync off) to " +
               std::to_string(kMaxVSyncCount) + " refreshes a frame, got " + std::to_string(count));
    return false;
  }
  vsyncCount_ = count;
  return true;
}

void FrameRate::Reset() {
  target_ = kDefaultTarget;
  vsyncCount_ = kDefaultVSyncCount;
}

double FrameRate::MinimumFrameSeconds(int refreshHz) {
  // kUnlimited is negative, so it sets no minimum here.
  const double byTarget = target_ > 0 ? 1.0 / target_ : 0.0;
  const double byVSync = vsyncCount_ > 0 && refreshHz > 0 ? double(vsyncCount_) / refreshHz : 0.0;
  return std::max(byTarget, byVSync);
}

double FrameRate::PacingSeconds(int refreshHz, bool vsyncInEffect) {
  const double wanted = MinimumFrameSeconds(refreshHz);
  if (!vsyncInEffect || vsyncCount_ == 0) return wanted;
  // Without a refresh rate there is nothing to compare with, so a set target is paced in full.
  if (refreshHz <= 0) return target_ == kUnlimited ? 0.0 : wanted;
  // A target within a few percent of the refresh rate is the refresh rate (59.94 Hz panels).
  constexpr double kSlack = 1.05;
  // At 59.94 Hz the limit is about 17.5 ms: a target of 60 needs no sleep, while 30 (33.3 ms)
  // does.
  return wanted > kSlack / refreshHz ? wanted : 0.0;
}

}  // namespace engine
