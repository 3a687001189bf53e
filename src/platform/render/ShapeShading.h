#pragma once

namespace engine {

// The pixel maths of the built-in shapes, shared by the shape atlas (white shapes tinted by
// vertex colours) and the stamps (shapes tinted ahead of time), so both look the same.
// Coordinates are in pixels from the shape's centre, y down; colours are straight (not
// premultiplied) alpha, 0 to 1.
class ShapeShading {
 public:
  struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
  };

  // Coverage of a pixel by a disc of `radius`: an edge one pixel wide, so discs read smooth.
  static float DiscCoverage(float dx, float dy, float radius);
  // Coverage of a pixel by a rounded box of half size `halfWidth` x `halfHeight` and corner
  // `radius`, centred on the origin and unturned (turn the pixel offset first).
  static float BoxCoverage(float dx, float dy, float halfWidth, float halfHeight, float radius);
  // The brightness of a ball's surface (0.5 at the far rim up to 1), lit from the upper left.
  static float BallShade(float dx, float dy, float radius);
  // The soft white spot of a ball's highlight, 0 to kHighlightStrength, fading out at `radius`.
  static float HighlightAlpha(float dx, float dy, float radius);
  // A whole ball pixel tinted with `tint`: the shaded body with the highlight laid over it.
  static Rgba BallPixel(float dx, float dy, float radius, Rgba tint);

  // A whole coin pixel seen face on: a disc of `tint` (kCoinFace of the diameter) laid over a
  // rim of the tint darkened to kCoinRimShade.
  static Rgba CoinPixel(float dx, float dy, float radius, Rgba tint);
  static constexpr float kCoinRimShade = 0.62f;  // the rim's brightness against the face
  static constexpr float kCoinFace = 0.8f;       // the face's diameter against the coin's

  // Where the highlight sits on a ball, as fractions of the ball's radius (screen y down), and
  // its radius as a fraction of the ball's.
  static constexpr float kHighlightOffsetX = -0.3f;
  static constexpr float kHighlightOffsetY = -0.34f;
  static constexpr float kHighlightRadius = 0.46f;
  static constexpr float kHighlightStrength = 0.7f;
};

}  // namespace engine
