#pragma once

#include "platform/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: its bottom-left corner and its size (y up, like the screen and the
// world). UI rectangles are in canvas units or in screen pixels, as the caller says.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect FromMinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // Edges included, so a point on the border of a button counts as on it.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
