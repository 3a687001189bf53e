/*
 * Swaps a shared static colour and restores it on destruction, so nested scopes must end in
 * reverse order.
 */
#include "framework/helpers/ColorScope.h"

namespace Core::HelperComponents {

namespace {
constexpr float kZeroSquaredLength = 9.9999994e-11f;
}

ColorScope::ColorScope(engine::Color color) : oldColor(drawingColor_) {
  // Alpha counts too: opaque black gives 1 and is set.
  const float squared = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
  if (squared >= kZeroSquaredLength) drawingColor_ = color;
}

ColorScope::~ColorScope() { drawingColor_ = oldColor; }

}  // namespace Core::HelperComponents
