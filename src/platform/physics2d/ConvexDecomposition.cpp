/*
 * Checks an outline, turns it counter-clockwise, and hands it back whole if convex; otherwise cuts
 * it into triangles and greedily merges them into larger convex pieces. Triangulation and merging
 * work on indices into the outline, so shared edges are found by exact comparison instead of by
 * coordinates. The ear test, the merge and IsConvex all rely on counter-clockwise order, which is
 * why Split reverses clockwise input before calling them.
 */
#include "platform/physics2d/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Compared with cross products, which are twice an area, and not with lengths.
constexpr float kEpsilon = 1e-9f;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Each segment's ends must lie strictly on opposite sides of the other segment. Edges that merely
// touch, or lie along one line, give a product near 0 and do not count as crossing.
bool ProperlyCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > kEpsilon && d2 < -kEpsilon) || (d1 < -kEpsilon && d2 > kEpsilon)) &&
         ((d3 > kEpsilon && d4 < -kEpsilon) || (d3 < -kEpsilon && d4 > kEpsilon));
}

bool HasCrossingEdges(const ConvexDecomposition::Polygon& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (ProperlyCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

// Needs a counter-clockwise triangle. Points on its border count as inside, so an ear is not cut
// along a line that another corner lies on.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= -kEpsilon && Cross(b, c, p) >= -kEpsilon && Cross(c, a, p) >= -kEpsilon;
}

// Ear clipping over a counter-clockwise outline; each triangle as indices into it.
bool Triangulate(const ConvexDecomposition::Polygon& p, std::vector<std::vector<std::size_t>>& triangles) {
  std::vector<std::size_t> left(p.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
  // Each round cuts one corner off, so n corners give n - 2 triangles: five corners mean two ears
  // and the final three.
  while (left.size() > 3) {
    bool clipped = false;
    for (std::size_t k = 0; k < left.size() && !clipped; ++k) {
      const std::size_t prev = left[(k + left.size() - 1) % left.size()], cur = left[k],
                        next = left[(k + 1) % left.size()];
      if (Cross(p[prev], p[cur], p[next]) <= kEpsilon) continue;  // a reflex or flat corner
      const bool blocked = std::any_of(left.begin(), left.end(), [&](std::size_t other) {
        return other != prev && other != cur && other != next &&
               InsideTriangle(p[other], p[prev], p[cur], p[next]);
      });
      if (blocked) continue;
      triangles.push_back({prev, cur, next});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    // A full pass without an ear would repeat forever, so the outline is given up.
    if (!clipped) return false;
  }
  triangles.push_back(left);
  return true;
}

// Joins two index polygons along a shared edge, if they have one.
bool Merge(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b,
           std::vector<std::size_t>& joined) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t from = a[i], to = a[(i + 1) % a.size()];
    for (std::size_t j = 0; j < b.size(); ++j) {
      // Both polygons run counter-clockwise, so a shared edge appears in opposite directions. For
      // a = {0,1,2} and b = {0,2,3}, a's edge 2-0 meets b's edge 0-2, and the result is {0,1,2}
      // followed by b's remaining corner 3.
      if (b[j] != to || b[(j + 1) % b.size()] != from) continue;
      joined.clear();
      for (std::size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);  // to ... from
      for (std::size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);
      return true;
    }
  }
  return false;
}

ConvexDecomposition::Polygon Points(const ConvexDecomposition::Polygon& outline,
                                    const std::vector<std::size_t>& indices) {
  ConvexDecomposition::Polygon points;
  for (std::size_t i : indices) points.push_back(outline[i]);
  return points;
}

}  // namespace

float ConvexDecomposition::SignedArea(const Polygon& polygon) {
  // Summed in double, as the products can be large and nearly cancel. Counter-clockwise outlines
  // come out positive.
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice * 0.5);
}

// Expects counter-clockwise order; a clockwise square returns false. Flat corners pass. Only the
// turns are checked, so a five-pointed star drawn in one stroke would pass too, and Split
// therefore looks for crossing edges first.
bool ConvexDecomposition::IsConvex(const Polygon& polygon) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < -kEpsilon) return false;
  return true;
}

std::string ConvexDecomposition::Split(const Polygon& outline, std::vector<Polygon>& pieces) {
  if (outline.size() < 3) return "a polygon needs at least 3 points, got " + std::to_string(outline.size());
  // A NaN would slip past the area check below, since comparing it with anything is false.
  for (Vector2 p : outline)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a polygon's points must be finite";
  const float area = SignedArea(outline);
  if (std::fabs(area) < 1e-7f) return "the polygon has no area";
  Polygon ccw = outline;
  if (area < 0) std::reverse(ccw.begin(), ccw.end());
  if (HasCrossingEdges(ccw)) return "the polygon's edges cross each other";
  if (IsConvex(ccw)) {
    pieces.assign(1, ccw);
    return {};
  }
  std::vector<std::vector<std::size_t>> parts;
  if (!Triangulate(ccw, parts)) return "the polygon could not be split into triangles";
  // Merge neighbours while the union stays convex, until no pair can be merged.
  std::vector<std::size_t> joined;
  // A merge starts the search over, because the grown piece may now fit neighbours it did not fit
  // before. Each merge removes one part, so the loop ends. As j is greater than i, erasing j
  // leaves part i in place.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < parts.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < parts.size() && !merged; ++j)
        if (Merge(parts[i], parts[j], joined) && IsConvex(Points(ccw, joined))) {
          parts[i] = joined;
          parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  pieces.clear();
  for (const auto& part : parts) pieces.push_back(Points(ccw, part));
  return {};
}

}  // namespace engine
