/*
 * Carries out handle calls by looking the tween's record up afresh each time and writing the
 * option straight into it. No record pointer is kept between calls, so a handle whose lookup
 * yields null does nothing and logs nothing. Setters that check their argument do so before
 * writing, so a refused value leaves the record untouched. The delay and the relative flag are
 * also refused once the record has begun.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

// Null when no runner is current or when Find yields none for this slot and serial, so callers
// must test the result.
TweenRecord* TweenHandle::Record() const {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? runner->Find(slot_, serial_) : nullptr;
}

bool TweenHandle::IsAlive() const {
  const TweenRecord* record = Record();
  return record && record->target;  // a tween of a destroyed target is over, released or not
}

void TweenHandle::Kill(bool complete) const {
  // A non-null record implies a current runner, so the second Current() is dereferenced unchecked.
  if (TweenRecord* record = Record()) TweenRunner::Current()->Kill(*record, complete);
}

void TweenHandle::SetEasing(Easing easing) const {
  if (TweenRecord* record = Record()) record->easing = easing;
}

void TweenHandle::SetDelay(float seconds) const {
  TweenRecord* record = Record();
  if (!record) return;
  // The negated comparison refuses NaN along with negatives, and isfinite refuses infinity, which
  // would pass the first test.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Error("A tween's delay must be zero or more seconds, not " + std::to_string(seconds));
    return;
  }
  if (record->begun) {
    Log::Error("A tween's delay was set after it had begun; set it when starting the tween");
    return;
  }
  record->delayLeft = seconds;
}

void TweenHandle::SetLoops(int count, LoopMode mode) const {
  TweenRecord* record = Record();
  if (!record) return;
  // Of the values below 1 only -1 passes; 0 and -2 are refused, and the mode is then dropped as
  // well.
  if (count < 1 && count != kLoopForever) {
    Log::Error("A tween's loop count must be at least 1, or kLoopForever (-1), not " +
               std::to_string(count));
    return;
  }
  record->loops = count;
  record->loopMode = mode;
}

void TweenHandle::SetCompletion(TweenCallback<void()> done) const {
  // Replaces any completion set earlier; callbacks do not accumulate.
  if (TweenRecord* record = Record()) record->whenDone = std::move(done);
}

void TweenHandle::SetUnscaledTime(bool unscaled) const {
  if (TweenRecord* record = Record()) record->useUnscaledTime = unscaled;
}

void TweenHandle::SetRelative() const {
  TweenRecord* record = Record();
  if (!record) return;
  if (record->begun) {
    Log::Error("A tween was made relative after it had begun; set it when starting the tween");
    return;
  }
  record->relative = true;
}

void TweenHandle::SetFaceAhead(float fraction) const {
  TweenRecord* record = Record();
  if (!record) return;
  // Written as a negated range so that NaN is refused too.
  if (!(fraction > 0 && fraction <= 1)) {
    Log::Error("A path tween looks ahead by a fraction of its path above 0 and at most 1, not " +
               std::to_string(fraction));
    return;
  }
  record->faceAhead = fraction;
}

void TweenHandle::SetSnap() const {
  if (TweenRecord* record = Record()) record->snap = true;
}

}  // namespace engine
