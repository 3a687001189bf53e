/*
 * Checks the polygon that draws a partly filled image as a fan of triangles around its first
 * point. Each case asks for a fill by method, origin, direction and amount, then measures the
 * result in two ways: its area, which shows how much is filled, and a pair of points, which show
 * where. Neither alone would do, since a sweep in the wrong direction has the right area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/RadialFill.h"

using engine::Image;
using engine::RadialFill;

namespace {

using Method = Image::FillMethod;
using Origin = Image::FillOrigin;

// Sums the cross products of neighbouring corners, the last wrapping round to the first, and
// halves the total. The sign depends on the winding, hence the absolute value. The triangle (0,
// 0), (1, 0), (0, 1) sums to 1 and gives 0.5; an empty polygon gives 0.
float Area(const std::vector<SDL_FPoint>& polygon) {
  float twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const SDL_FPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

// Inside the fan: inside one of its triangles around the first point.
bool Covers(const std::vector<SDL_FPoint>& fan, SDL_FPoint p) {
  // The sign tells on which side of the line from a to b the point c lies; 0 means on the line.
  auto side = [](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    const float s1 = side(fan[0], fan[i], p), s2 = side(fan[i], fan[i + 1], p), s3 = side(fan[i + 1], fan[0], p);
    // Three equal signs mean inside. Both signs are accepted because clockwise and anticlockwise
    // fills wind opposite ways, and zero counts, so points on an edge are covered.
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

// On a square of side 2 (half size 1), centred on 0, y down. Points name where the fill
// must and must not reach.
TEST(RadialFill, SweepsFromItsOriginInItsDirection) {
  struct Case {
    const char* what;
    Method method;
    Origin origin;
    bool clockwise;
    float amount;
    float area;  // of the square's 4
    SDL_FPoint covered, uncovered;
  };
  // For example, an eighth of 360 from the right turns 45 degrees to the corner (1, -1). The
  // triangle from the centre through (1, 0) to that corner has area 0.5. The 90 sweep pivots on a
  // corner instead, so half of it ends on the diagonal and covers 2 of the 4.
  const std::vector<Case> cases = {
      {"360 from the top, clockwise, a quarter: top right", Method::Radial360, Origin::Top, true, 0.25f, 1, {0.5f, -0.5f}, {-0.5f, -0.5f}},
      {"360 from the top, anticlockwise: top left", Method::Radial360, Origin::Top, false, 0.25f, 1, {-0.5f, -0.5f}, {0.5f, -0.5f}},
      {"360 from the bottom, clockwise, half: the left half", Method::Radial360, Origin::Bottom, true, 0.5f, 2, {-0.5f, 0}, {0.5f, 0}},
      {"360 from the right, an eighth: up to the corner", Method::Radial360, Origin::Right, false, 0.125f, 0.5f, {0.8f, -0.3f}, {0.8f, 0.3f}},
      {"360 full", Method::Radial360, Origin::Left, true, 1, 4, {0.9f, 0.9f}, {2, 2}},
      {"180 from the bottom, clockwise, half: the left half", Method::Radial180, Origin::Bottom, true, 0.5f, 2, {-0.5f, -0.5f}, {0.5f, -0.5f}},
      {"180 from the left, anticlockwise, half: the bottom half", Method::Radial180, Origin::Left, false, 0.5f, 2, {0.5f, 0.5f}, {0.5f, -0.5f}},
      {"90 from the bottom-left corner, clockwise, half: the upper-left triangle", Method::Radial90, Origin::Bottom, true, 0.5f, 2, {-0.5f, -0.5f}, {0.5f, 0.5f}},
      {"90 full", Method::Radial90, Origin::Top, false, 1, 4, {-0.9f, 0.9f}, {-1.5f, 0}},
  };
  // Reused for all cases, so points left over from the previous one would spoil the area of the
  // next.
  std::vector<SDL_FPoint> fan;
  for (const Case& c : cases) {
    RadialFill::Polygon(c.method, c.origin, c.clockwise, c.amount, 1, 1, fan);
    EXPECT_NEAR(Area(fan), c.area, 1e-3f) << c.what;
    EXPECT_TRUE(Covers(fan, c.covered)) << c.what;
    EXPECT_FALSE(Covers(fan, c.uncovered)) << c.what;
  }
}

TEST(RadialFill, NothingToDrawForNoAmountOrNoSize) {
  // Starts with a point in it, so an early return that leaves the vector untouched would fail the
  // first check.
  std::vector<SDL_FPoint> fan{{1, 1}};
  RadialFill::Polygon(Method::Radial360, Origin::Top, true, 0, 1, 1, fan);
  EXPECT_TRUE(fan.empty());
  RadialFill::Polygon(Method::Radial360, Origin::Top, true, 0.5f, 0, 1, fan);
  EXPECT_TRUE(fan.empty());
  // Comparisons with NaN are false, so a plain test for amount <= 0 would let it through.
  RadialFill::Polygon(Method::Radial360, Origin::Top, true, NAN, 1, 1, fan);
  EXPECT_TRUE(fan.empty());
}

TEST(RadialFill, FollowsTheRectanglesShape) {
  std::vector<SDL_FPoint> fan;
  // The sizes given are halves: 3 and 1 stand for 6 x 2. The points checked lie close to the
  // bottom corners, which a round sweep cut to the shorter side would miss.
  RadialFill::Polygon(Method::Radial360, Origin::Top, true, 0.5f, 3, 1, fan);  // a wide bar
  EXPECT_NEAR(Area(fan), 6, 1e-3f) << "half of a 6 x 2 rectangle";
  EXPECT_TRUE(Covers(fan, {2.9f, 0.9f}));
  EXPECT_FALSE(Covers(fan, {-2.9f, 0.9f}));
}

}  // namespace
