#pragma once

#include "platform/tween/TweenControls.h"

namespace engine {

// The handle of a tween from the current value to an end value (positions, scale, floats).
class ValueTween final : public TweenControls<ValueTween> {
 public:
  ValueTween() = default;

  // The end value given is an offset from the value the tween starts from.
  ValueTween& ByOffset() {
    SetRelative();
    return *this;
  }

 private:
  friend class TweenRunner;
  using TweenControls::TweenControls;
};

}  // namespace engine
