#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenState.h"

namespace engine {

// One tween, as the runner keeps it: its plain values (TweenState, first, for the fields read
// every frame) and what holds storage: the path and the callbacks. Records are pooled by the
// runner and reused; Reset clears a record for reuse but keeps the capacity of its path lists,
// so a reused record allocates nothing. Only the runner and the tween handles touch records.
struct TweenRecord : TweenState {
  TweenPath path;

  TweenCallback<float()> getFloat;
  TweenCallback<void(float)> setFloat;
  TweenCallback<Color()> getColor;
  TweenCallback<void(Color)> setColor;
  TweenCallback<void()> whenDone;

  // The record's place in the runner's pool, for life (kept across reuses).
  std::uint32_t slot = 0;

  // Member by member rather than from a fresh record: building one and moving it in costs a
  // few hundred instructions, and a record is reset at the end of every tween.
  void Reset() {
    static_cast<TweenState&>(*this) = TweenState{};
    path.Clear();
    getFloat.Reset();
    setFloat.Reset();
    getColor.Reset();
    setColor.Reset();
    whenDone.Reset();
  }
};

}  // namespace engine
