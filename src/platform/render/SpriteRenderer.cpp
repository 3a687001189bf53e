/*
 * Checks and stores what a sprite shows; a refused call logs an error and leaves the sprite as it
 * was.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace engine {

void SpriteRenderer::SetShape(SpriteShape shape) {
  // A name set earlier survives a change to another shape, so Image can be chosen again without
  // SetImage.
  if (shape == SpriteShape::Image && imageName_.empty()) {
    Log::Error("SpriteRenderer::SetShape: an image shape needs an image name; use SetImage");
    return;
  }
  shape_ = shape;
}

void SpriteRenderer::SetImage(std::string imageName) {
  if (imageName.empty()) {
    Log::Error("SpriteRenderer::SetImage: the image name is empty");
    return;
  }
  imageName_ = std::move(imageName);
  shape_ = SpriteShape::Image;
}

void SpriteRenderer::SetCornerRadius(float fraction) {
  // std::clamp would let NaN through, as its comparisons are false for NaN.
  if (!std::isfinite(fraction)) {
    Log::Error("SpriteRenderer::SetCornerRadius: the corner radius is not a number");
    return;
  }
  cornerRadius_ = std::clamp(fraction, 0.0f, 0.5f);
}

Vector2 SpriteRenderer::WorldSize() const {
  const Vector3 scale = transform().LossyScale();
  // A mirroring (negative) scale must not flip the sign of the size.
  return {size_.x * std::abs(scale.x), size_.y * std::abs(scale.y)};
}

}  // namespace engine
