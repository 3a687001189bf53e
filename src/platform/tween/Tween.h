#pragma once

#include "platform/tween/TweenControls.h"

namespace engine {

// The handle of a tween with only the common options (sprite fades, colour tweens).
class Tween final : public TweenControls<Tween> {
 public:
  Tween() = default;

 private:
  friend class TweenRunner;
  using TweenControls::TweenControls;
};

}  // namespace engine
