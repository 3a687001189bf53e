/*
 * Validates the scaling settings and turns them, with the current screen size, into one scale
 * factor. The setters keep zero, negative and non-finite values out, because ScaleFactor() divides
 * by the reference resolution and takes logarithms, and CanvasRect() divides by the factor.
 * Nothing is cached, so a new screen size shows in the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/Screen.h"

namespace engine {

bool Canvas::SetReferenceResolution(Vector2 resolution) {
  // Written as !(x > 0) rather than x <= 0 so that NaN, which fails every ordered comparison, is
  // refused too.
  if (!(resolution.x > 0) || !(resolution.y > 0) || !std::isfinite(resolution.x) ||
      !std::isfinite(resolution.y)) {
    Log::Error("Canvas::SetReferenceResolution: the resolution must be positive, got " +
               std::to_string(resolution.x) + " x " + std::to_string(resolution.y));
    return false;
  }
  referenceResolution_ = resolution;
  return true;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  // std::clamp would let NaN through, and infinities are refused here as well rather than clamped.
  if (!std::isfinite(match)) {
    Log::Error("Canvas::SetMatchWidthOrHeight: the match value is not a number");
    return;
  }
  match_ = std::clamp(match, 0.0f, 1.0f);
}

bool Canvas::SetConstantScaleFactor(float factor) {
  if (!(factor > 0) || !std::isfinite(factor)) {
    Log::Error("Canvas::SetConstantScaleFactor: the factor must be positive, got " +
               std::to_string(factor));
    return false;
  }
  constantScaleFactor_ = factor;
  return true;
}

float Canvas::ScaleFactor() const {
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScaleFactor_;
  const float byWidth = static_cast<float>(Screen::Width()) / referenceResolution_.x;
  const float byHeight = static_cast<float>(Screen::Height()) / referenceResolution_.y;
  // Blending in log space: the geometric mean at 0.5, exact width or height at the ends.
  const float logScale = std::log2(byWidth) + (std::log2(byHeight) - std::log2(byWidth)) * match_;
  // With a 1080 x 1920 reference on a 2160 x 1920 screen the ratios are 2 and 1; match 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(logScale);
}

Rect Canvas::CanvasRect() const {
  const float scale = ScaleFactor();
  return {0, 0, static_cast<float>(Screen::Width()) / scale,
          static_cast<float>(Screen::Height()) / scale};
}

}  // namespace engine
