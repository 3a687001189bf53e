#pragma once

namespace engine {

// How fast the window loop runs, as settings the game may change at any time: a target number
// of frames per second (60 by default; kUnlimited runs as fast as vsync allows) and how many
// display refreshes each frame waits for (1 by default: one frame per refresh; 0: vsync off).
// The window reads the vsync count when it presents; the loop's FramePacer sleeps out whatever
// part of a frame the display's own wait does not cover. Main thread only.
class FrameRate {
 public:
  static constexpr int kDefaultTarget = 60;
  static constexpr int kUnlimited = -1;
  static constexpr int kMaxTarget = 1000;
  static constexpr int kDefaultVSyncCount = 1;
  static constexpr int kMaxVSyncCount = 4;

  static int Target() { return target_; }
  // Takes kUnlimited or 1 to kMaxTarget; refuses anything else with an error naming it.
  static bool SetTarget(int framesPerSecond);
  static int VSyncCount() { return vsyncCount_; }
  // Takes 0 to kMaxVSyncCount; refuses anything else with an error naming it.
  static bool SetVSyncCount(int count);
  // Back to 60 frames a second with vsync on every refresh (for tests and a fresh run).
  static void Reset();

  // The shortest a frame may last, in seconds, on a display refreshing `refreshHz` times a
  // second (0 or less when unknown): the longer of the target's period and the vsync count's
  // refreshes. 0 when nothing limits it (unlimited with vsync off, or its refresh unknown).
  static double MinimumFrameSeconds(int refreshHz);
  // How long the loop itself must hold each frame, in seconds; 0 when it need not sleep at all.
  // When the display's vsync is in effect it already holds a frame for one refresh, and a sleep
  // on top of it would only fall out of step with the refreshes (halving the rate), so the loop
  // sleeps only when the settings ask for longer than one refresh (a slower target, a vsync
  // count above 1) or when vsync is off or not in effect (a software renderer ignores it).
  static double PacingSeconds(int refreshHz, bool vsyncInEffect);

 private:
  static inline int target_ = kDefaultTarget;
  static inline int vsyncCount_ = kDefaultVSyncCount;
};

}  // namespace engine
