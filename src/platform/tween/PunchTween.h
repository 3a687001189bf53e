#pragma once

#include "platform/tween/TweenControls.h"

namespace engine {

// The handle of a punch (see PunchWave.h for its shape).
class PunchTween final : public TweenControls<PunchTween> {
 public:
  PunchTween() = default;

  // Rounds the punch offset to whole numbers on every component (for pixel-aligned UI). The
  // offset, not the result, is rounded, so the value still ends on its start exactly.
  PunchTween& SnapToWholeNumbers() {
    SetSnap();
    return *this;
  }

 private:
  friend class TweenRunner;
  using TweenControls::TweenControls;
};

}  // namespace engine
