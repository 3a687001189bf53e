#pragma once

namespace engine {

// Which point of a text block sits at its position (world text) or, for UI text, where the
// block sits inside its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };

}  // namespace engine
