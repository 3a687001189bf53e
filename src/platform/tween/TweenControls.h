#pragma once

#include <utility>

#include "platform/tween/TweenHandle.h"

namespace engine {

// The options every tween takes, chained on the handle the runner returns:
//
//   tweens.LocalScaleTo(board.transform(), Vector3::Zero(), 0.4f)
//       .Curve(Easing::InBack)
//       .StartAfter(0.1f)
//       .WhenDone([outgoing = Ref<GameObject>(&board)] { Destroy(outgoing.Get()); });
//
// Options are meant to be set right after the start call, before the tween's first frame;
// `Self` is the typed handle, so kind-specific options can follow in the same chain.
template <class Self>
class TweenControls : public TweenHandle {
 public:
  // The easing curve of each play (OutQuad unless set).
  Self& Curve(Easing easing) {
    SetEasing(easing);
    return self();
  }
  // Seconds to wait before the first play; the start values are taken when it ends.
  Self& StartAfter(float seconds) {
    SetDelay(seconds);
    return self();
  }
  // Plays `count` times in all (kLoopForever: until killed). The delay comes once, before the
  // first play; the completion comes once, after the last.
  Self& Loop(int count, LoopMode mode = LoopMode::Restart) {
    SetLoops(count, mode);
    return self();
  }
  // Called exactly once, when the tween completes (or is killed with completing); never when
  // it is killed without completing or its target is destroyed. It may start or kill tweens
  // and destroy objects. Captures are limited to TweenCallback::kCapacity bytes.
  Self& WhenDone(TweenCallback<void()> done) {
    SetCompletion(std::move(done));
    return self();
  }
  // Runs on real (unscaled) time, so it keeps moving while the game is slowed or paused.
  Self& UseUnscaledTime(bool unscaled = true) {
    SetUnscaledTime(unscaled);
    return self();
  }

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace engine
