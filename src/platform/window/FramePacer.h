#pragma once

#include <chrono>

namespace engine {

// Keeps the window loop to FrameRate: called once a frame after the picture is presented, it
// sleeps until the frame has lasted FrameRate::PacingSeconds, so it returns at once when the
// display's vsync alone keeps the pace. Deadlines follow each other evenly, so an
// occasional short sleep is made up by the next frames; a loop that fell more than a frame
// behind starts afresh rather than hurrying to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Sleeps out the rest of this frame; `refreshHz` is the display's (0 or less when unknown),
  // `vsyncInEffect` whether its present waits for the refresh.
  void Wait(int refreshHz, bool vsyncInEffect);
  // When the next frame may begin (after the last Wait).
  Clock::time_point NextDeadline() const { return next_; }

 private:
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace engine
