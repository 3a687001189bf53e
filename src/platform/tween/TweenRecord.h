#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/EngineObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/LoopMode.h"
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenPath.h"

namespace engine {

// What a tween changes. Transform kinds target the scene object owning the transform; the
// sprite fade targets the sprite; setter kinds target the owner they were started for.
enum class TweenKind : std::uint8_t {
  WorldPosition,
  LocalPosition,
  WorldZ,
  LocalScale,
  PunchLocalPosition,
  PunchLocalScale,
  Path,
  SpriteAlpha,
  Float,
  Color,
};

// One tween, as the runner keeps it. Records are pooled by the runner and reused; Reset clears
// a record for reuse but keeps the capacity of its path lists, so a reused record allocates
// nothing. Only the runner and the tween handles touch records.
struct TweenRecord {
  // The fields a running tween reads every frame come first, so that stepping one touches as
  // few cache lines as it can: with thousands of tweens running, the frame's pass is mostly
  // waiting for memory. Colours and callbacks, read at the start and the end, come last.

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
  TweenPath path;
  Color fromColor;
  Color toColor;

  TweenCallback<float()> getFloat;
  TweenCallback<void(float)> setFloat;
  TweenCallback<Color()> getColor;
  TweenCallback<void(Color)> setColor;
  TweenCallback<void()> whenDone;

  // Calls into game code (getters, setters) under way on this record; a record killed during
  // one is released once the call returns, so the running callable is never destroyed.
  int callDepth = 0;
  bool releasePending = false;
  // Being completed: a setter that asks to complete it again while its end value is being set
  // is answered by the completion already under way, not by another (endless) one.
  bool finishing = false;

  void Reset() {
    TweenPath keptPath = std::move(path);
    keptPath.Clear();
    *this = TweenRecord{};
    path = std::move(keptPath);
  }
};

}  // namespace engine
