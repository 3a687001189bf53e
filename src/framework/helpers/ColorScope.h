#pragma once

#include "platform/math/Color.h"

namespace Core::HelperComponents {

// Sets the guide-drawing colour for the length of a scope and puts the previous one back when
// the scope ends. An all-zero colour (clear black) leaves the drawing colour as it is.
//
//   { ColorScope red({1, 0, 0, 1}); DrawBounds(...); }  // drawn red, then the old colour again
class ColorScope {
 public:
  explicit ColorScope(engine::Color color);
  ~ColorScope();
  ColorScope(const ColorScope&) = delete;
  ColorScope& operator=(const ColorScope&) = delete;

  static engine::Color DrawingColor() { return drawingColor_; }

 private:
  engine::Color oldColor;
  static inline engine::Color drawingColor_ = engine::Color::White();
};

}  // namespace Core::HelperComponents
