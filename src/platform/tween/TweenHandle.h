#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/tween/Easing.h"
#include "platform/tween/LoopMode.h"
#include "platform/tween/TweenCallback.h"

namespace engine {

class TweenRunner;
struct TweenRecord;

// Names one started tween of the running engine's tween runner. It is a small value (copy it,
// keep it in a member); once its tween has ended (completed, killed, or stopped because its
// target was destroyed) the handle is stale: IsAlive() is false and every call does nothing,
// even after the runner has reused the tween's record for another tween. A default-made handle
// is stale from the start.
//
// The typed handles returned by the runner (Tween, ValueTween, PathTween, PunchTween) add the
// options that fit their kind of tween and convert to this plain handle for keeping.
class TweenHandle {
 public:
  TweenHandle() = default;

  // False once the tween has ended, and from the moment its target is destroyed.
  bool IsAlive() const;
  // Ends the tween. Without `complete` the value stays where it is now and the completion is
  // never called; with it the value jumps to where the tween would have ended (for an endless
  // tween: the end of the current play) and the completion runs once.
  void Kill(bool complete = false) const;

  bool operator==(const TweenHandle&) const = default;

 protected:
  TweenHandle(std::uint32_t slot, std::uint64_t serial) : slot_(slot), serial_(serial) {}

  // Option setters behind the typed handles' chained options. Each logs an error naming the
  // bad value and leaves the tween as it was when given something it cannot use.
  void SetEasing(Easing easing) const;
  void SetDelay(float seconds) const;
  void SetLoops(int count, LoopMode mode) const;
  void SetCompletion(TweenCallback<void()> done) const;
  void SetUnscaledTime(bool unscaled) const;
  void SetRelative() const;
  void SetFaceAhead(float fraction) const;
  void SetSnap() const;

 private:
  friend class TweenRunner;
  TweenRecord* Record() const;

  std::uint32_t slot_ = 0;
  std::uint64_t serial_ = 0;  // serials start at 1, so 0 never names a tween
};

}  // namespace engine
