/*
 * Computes coverage, light and colour for one pixel at a time from its offset to the shape's
 * centre, keeping nothing between calls. The ball and coin functions combine the smaller ones and
 * put disc coverage into alpha, leaving the colour unmultiplied.
 */
#include "platform/render/ShapeShading.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Light direction (x right, y up, z towards the viewer), normalised.
constexpr float kLightX = -0.45f, kLightY = 0.55f, kLightZ = 0.70f;
}  // namespace

float ShapeShading::DiscCoverage(float dx, float dy, float radius) {
  const float distance = std::sqrt(dx * dx + dy * dy);
  // The ramp is centred on the outline: for radius 10, distance 9.5 gives 1, 10 gives 0.5 and 10.5
  // gives 0.
  return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

float ShapeShading::BoxCoverage(float dx, float dy, float halfWidth, float halfHeight, float radius) {
  // Signed distance to the rounded box: outside, the distance past its rounded outline;
  // inside, the (negative) distance to the nearest side.
  const float qx = std::abs(dx) - (halfWidth - radius), qy = std::abs(dy) - (halfHeight - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // With half size 10 x 6 and radius 2, the point (10, 0) has qx 2 and qy -4, so distance 0 and
  // coverage 0.5.
  const float distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float ShapeShading::BallShade(float dx, float dy, float radius) {
  const float nx = std::clamp(dx / radius, -1.0f, 1.0f);
  const float ny = std::clamp(-dy / radius, -1.0f, 1.0f);  // y up for the lighting
  // Edge pixels can lie just past the radius, where the squares add up to more than 1; the floor
  // keeps the root from giving NaN.
  const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
  const float length = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
  const float diffuse = std::max(0.0f, (nx * kLightX + ny * kLightY + nz * kLightZ) / length);
  return 0.5f + 0.5f * diffuse;
}

float ShapeShading::HighlightAlpha(float dx, float dy, float radius) {
  const float d2 = (dx * dx + dy * dy) / (radius * radius);
  // Past the spot's radius the squared falloff would grow again.
  if (d2 >= 1) return 0;
  const float falloff = 1 - d2;
  return kHighlightStrength * falloff * falloff;
}

ShapeShading::Rgba ShapeShading::BallPixel(float dx, float dy, float radius, Rgba tint) {
  const float shade = BallShade(dx, dy, radius);
  const float spot = HighlightAlpha(dx - kHighlightOffsetX * radius, dy - kHighlightOffsetY * radius,
                                    kHighlightRadius * radius);
  auto lit = [&](float channel) { return channel * shade * (1 - spot) + spot; };
  return {lit(tint.r), lit(tint.g), lit(tint.b), tint.a * DiscCoverage(dx, dy, radius)};
}

ShapeShading::Rgba ShapeShading::CoinPixel(float dx, float dy, float radius, Rgba tint) {
  const float faceA = tint.a * DiscCoverage(dx, dy, radius * kCoinFace);
  const float rimA = tint.a * DiscCoverage(dx, dy, radius) * (1 - faceA);
  const float a = faceA + rimA;
  if (a <= 0) return {tint.r, tint.g, tint.b, 0};
  // Straight alpha needs the weighted sum divided by the total: an opaque tint with faceA and rimA
  // both 0.5 gives 0.81 of the channel. The return above avoids 0 / 0.
  auto mix = [&](float channel) { return (channel * faceA + channel * kCoinRimShade * rimA) / a; };
  return {mix(tint.r), mix(tint.g), mix(tint.b), a};
}

}  // namespace engine
