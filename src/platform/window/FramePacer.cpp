#include "platform/window/FramePacer.h"

#include <thread>

#include "platform/window/FrameRate.h"

namespace engine {

void FramePacer::Wait(int refreshHz, bool vsyncInEffect) {
  const double seconds = FrameRate::PacingSeconds(refreshHz, vsyncInEffect);
  const Clock::time_point now = Clock::now();
  // The first paced frame (or the first after pacing was off) only sets the rhythm going.
  if (seconds <= 0 || !started_) {
    next_ = now;
    started_ = seconds > 0;
    return;
  }
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  next_ += period;
  if (next_ + period < now) next_ = now;  // more than a frame behind: no catching up
  if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace engine
