#pragma once

#include "platform/tween/TweenControls.h"

namespace engine {

// The handle of a path-following tween.
class PathTween final : public TweenControls<PathTween> {
 public:
  PathTween() = default;

  // The points given are offsets from the follower's world position when the tween starts.
  PathTween& ByOffset() {
    SetRelative();
    return *this;
  }
  // Turns the follower each frame so that its forward axis (+z) looks at the point `fraction`
  // of the path's length ahead of it in the direction of travel (0 < fraction <= 1; near the
  // end it looks at the last point, and keeps its rotation once it is there).
  PathTween& FaceAhead(float fraction) {
    SetFaceAhead(fraction);
    return *this;
  }

 private:
  friend class TweenRunner;
  using TweenControls::TweenControls;
};

}  // namespace engine
