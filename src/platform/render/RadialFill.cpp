#include "platform/render/RadialFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Sweep {
  float pivotX, pivotY;  // y up in this file; flipped on output
  float start;           // radians, anticlockwise from +x
  float sign;            // -1 turns clockwise
  float span;            // radians
};

float Radians(float degrees) { return degrees * kPi / 180; }

// Angle (degrees) pointing from the centre at the origin side.
float SideDirection(Image::FillOrigin origin) {
  switch (origin) {
    case Image::FillOrigin::Right: return 0;
    case Image::FillOrigin::Top: return 90;
    case Image::FillOrigin::Left: return 180;
    case Image::FillOrigin::Bottom: break;
  }
  return 270;
}

Sweep SweepFor(Image::FillMethod method, Image::FillOrigin origin, bool clockwise, float amount, float w, float h) {
  const float sign = clockwise ? -1.0f : 1.0f;
  const float outward = SideDirection(origin);
  if (method == Image::FillMethod::Radial360)
    return {0, 0, Radians(outward), sign, 2 * kPi * amount};
  if (method == Image::FillMethod::Radial180) {
    const float inward = outward + 180;
    const float start = clockwise ? inward + 90 : inward - 90;
    return {w * std::cos(Radians(outward)), h * std::sin(Radians(outward)), Radians(start), sign, kPi * amount};
  }
  // Radial90: the corner where the origin side begins, going anticlockwise round the rectangle.
  const float cornerDirection = outward - 45;
  const float inward = cornerDirection + 180;
  const float start = clockwise ? inward + 45 : inward - 45;
  const float cx = std::cos(Radians(cornerDirection)) > 0 ? w : -w;
  const float cy = std::sin(Radians(cornerDirection)) > 0 ? h : -h;
  return {cx, cy, Radians(start), sign, kPi / 2 * amount};
}

// Where a ray from the pivot leaves the rectangle.
SDL_FPoint Exit(const Sweep& sweep, float angle, float w, float h) {
  const float dx = std::cos(angle), dy = std::sin(angle);
  constexpr float kFar = std::numeric_limits<float>::max();
  const float tx = dx > 1e-6f ? (w - sweep.pivotX) / dx : (dx < -1e-6f ? (-w - sweep.pivotX) / dx : kFar);
  const float ty = dy > 1e-6f ? (h - sweep.pivotY) / dy : (dy < -1e-6f ? (-h - sweep.pivotY) / dy : kFar);
  const float t = std::max(0.0f, std::min(tx, ty));
  return {sweep.pivotX + dx * t, sweep.pivotY + dy * t};
}

// How far (radians, in the sweep's direction, 0 to 2 pi) a point lies past the sweep's start.
float Turned(const Sweep& sweep, float x, float y) {
  const float angle = std::atan2(y - sweep.pivotY, x - sweep.pivotX);
  float turned = (angle - sweep.start) * sweep.sign;
  turned = std::fmod(turned, 2 * kPi);
  return turned < 0 ? turned + 2 * kPi : turned;
}

}  // namespace

void RadialFill::Polygon(Image::FillMethod method, Image::FillOrigin origin, bool clockwise, float amount,
                         float halfWidth, float halfHeight, std::vector<SDL_FPoint>& points) {
  points.clear();
  if (!(amount > 0) || halfWidth <= 0 || halfHeight <= 0) return;
  const float w = halfWidth, h = halfHeight;
  const Sweep sweep = SweepFor(method, origin, clockwise, std::min(amount, 1.0f), w, h);

  // The corners strictly inside the sweep, in the order the sweep reaches them.
  struct Corner {
    float turned;
    SDL_FPoint at;
  };
  std::array<Corner, 4> corners{};
  std::size_t inside = 0;
  for (const SDL_FPoint c : {SDL_FPoint{-w, -h}, SDL_FPoint{w, -h}, SDL_FPoint{w, h}, SDL_FPoint{-w, h}}) {
    if (std::abs(c.x - sweep.pivotX) < 1e-4f && std::abs(c.y - sweep.pivotY) < 1e-4f) continue;
    const float turned = Turned(sweep, c.x, c.y);
    if (turned > 1e-5f && turned < sweep.span - 1e-5f) corners[inside++] = {turned, c};
  }
  for (std::size_t i = 1; i < inside; ++i)  // at most four: an insertion sort
    for (std::size_t j = i; j > 0 && corners[j].turned < corners[j - 1].turned; --j)
      std::swap(corners[j], corners[j - 1]);

  auto add = [&points](SDL_FPoint p) { points.push_back({p.x, -p.y}); };  // to y down
  add({sweep.pivotX, sweep.pivotY});
  add(Exit(sweep, sweep.start, w, h));
  for (std::size_t i = 0; i < inside; ++i) add(corners[i].at);
  add(Exit(sweep, sweep.start + sweep.sign * sweep.span, w, h));
}

}  // namespace engine
