/*
 * Switches a path between its own route and a shared one; shared_ wins while set, so Build must
 * drop it.
 */
#include "platform/tween/TweenPath.h"

#include <utility>

namespace engine {

void TweenPath::Build(std::span<const Vector3> points, PathShape shape) {
  shared_.reset();
  own_.Build(points, shape);
}

void TweenPath::Share(std::shared_ptr<const TweenRoute> route) {
  shared_ = std::move(route);
  own_.Clear();
}

void TweenPath::Offset(Vector3 offset) {
  if (shared_) {
    // Copy first: the reset may free the shared route.
    own_.CopyFrom(*shared_);
    shared_.reset();
  }
  own_.Offset(offset);
}

void TweenPath::Clear() {
  shared_.reset();
  own_.Clear();
}

}  // namespace engine
