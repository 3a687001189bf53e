#pragma once

#include <cstdint>

#include "platform/core/EngineObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/LoopMode.h"
#include "platform/tween/TweenKind.h"

namespace engine {

// The plain values of one tween (see TweenRecord): what it changes, its timing, its values
// and its state. All of it is reset at once when the record is reused, so a field added here is
// reset with the others.
struct TweenState {
  // The fields a running tween reads every frame come first, so that stepping one touches as
  // few cache lines as it can: with thousands of tweens running, the frame's pass is mostly
  // waiting for memory. Colours, read at the start and the end, come last; the record's path
  // follows right after them.

  // Which tween this record holds now; 0 while the record is free (or being released), so a
  // handle to an earlier tween in the same record never matches.
  std::uint64_t serial = 0;
  Ref<EngineObject> target;

  // Timing. A tween counts time from the frame after the one it was started in.
  std::uint64_t startFrame = 0;
  double playTime = 0;  // seconds played since the delay ended, across loops
  double delayLeft = 0;
  float duration = 0;
  int loops = 1;
  TweenKind kind = TweenKind::WorldPosition;
  LoopMode loopMode = LoopMode::Restart;
  Easing easing = kDefaultEasing;
  bool useUnscaledTime = false;
  bool relative = false;
  bool snap = false;
  bool begun = false;  // start values taken (at the end of the delay)

  // Values: vectors for transform kinds, x for scalar kinds, colours for the colour kind.
  Vector3 from;
  Vector3 to;
  float faceAhead = 0;  // fraction of the path to look ahead; 0 leaves rotation alone
  std::uint32_t pathFrame = 0;  // frames the path has been applied (its shared route's memo key)
  int vibrato = 10;
  float elasticity = 1;
  Color fromColor;
  Color toColor;

  // Calls into game code (getters, setters) under way on this record; a record killed during
  // one is released once the call returns, so the running callable is never destroyed.
  int callDepth = 0;
  bool releasePending = false;
  // Being completed: a setter that asks to complete it again while its end value is being set
  // is answered by the completion already under way, not by another (endless) one.
  bool finishing = false;
};

}  // namespace engine
