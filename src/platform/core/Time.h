#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks, readable from any component. The engine writes them at the top of each
// frame (see Engine::Frame); during fixed steps Delta() reads the fixed step.
class Time {
 public:
  // Scaled seconds of this frame (the fixed step while fixed-step hooks run).
  static float Delta() { return inFixedStep_ ? FixedDelta() : delta_; }
  static float UnscaledDelta() { return unscaledDelta_; }
  // Seconds of game time per fixed step (0.02 by default). The step size does not follow the
  // time scale; the number of steps per frame does, so a scale of 0 runs none.
  static float FixedDelta() { return fixedDelta_; }
  static void SetFixedDelta(float seconds);
  static float Scale() { return scale_; }
  static void SetScale(float scale);
  // Scaled seconds since the engine started.
  static double Clock() { return clock_; }
  static double UnscaledClock() { return unscaledClock_; }
  // Frames begun since the engine started (the first frame is 1).
  static std::uint64_t FrameCount() { return frameCount_; }
  static bool InFixedStep() { return inFixedStep_; }

 private:
  friend class Engine;
  static void Reset();

  static inline float delta_ = 0;
  static inline float unscaledDelta_ = 0;
  static inline float fixedDelta_ = 0.02f;
  static inline float scale_ = 1;
  static inline double clock_ = 0;
  static inline double unscaledClock_ = 0;
  static inline std::uint64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
