/*
 * Keeps a chain of points and a thickness, and lays them out as Chipmunk segments, one for each
 * two consecutive points. Constructor and setters share the same checks: a refused value is logged
 * and the old one stays, so the stored points are either none or at least two finite ones.
 */
#include "platform/physics2d/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics2d/ChipmunkMath.h"

namespace engine {

namespace {

std::string ProblemWith(const std::vector<Vector2>& points) {
  if (points.size() < 2) return "an edge needs at least 2 points, got " + std::to_string(points.size());
  const bool finite = std::all_of(points.begin(), points.end(),
                                  [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  return finite ? std::string() : std::string("an edge's points must be finite");
}

// NaN fails the first comparison, so it is refused as well.
bool IsRadius(float radius) { return radius >= 0 && std::isfinite(radius); }

}  // namespace

// Points and radius are judged separately: refused points leave the chain empty, with no shapes,
// while a valid radius is still taken.
EdgeCollider2D::EdgeCollider2D(std::vector<Vector2> points, float edgeRadius) {
  if (const std::string why = ProblemWith(points); !why.empty())
    Log::Error("EdgeCollider2D: " + why);
  else
    points_ = std::move(points);
  if (IsRadius(edgeRadius))
    edgeRadius_ = edgeRadius;
  else
    Log::Error("EdgeCollider2D: an edge radius must be 0 or more; got " + std::to_string(edgeRadius));
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  if (const std::string why = ProblemWith(points); !why.empty()) {
    Log::Error(Describe() + ": " + why);
    return;
  }
  points_ = std::move(points);
  GeometryChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  if (!IsRadius(radius)) {
    Log::Error(Describe() + ": an edge radius must be 0 or more; got " + std::to_string(radius));
    return;
  }
  edgeRadius_ = radius;
  GeometryChanged();
}

void EdgeCollider2D::PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const {
  const cpVect a = ToCp(placement.Apply(points_[index]));
  const cpVect b = ToCp(placement.Apply(points_[index + 1]));
  cpSegmentShapeSetEndpoints(&shape, a, b);
  cpSegmentShapeSetRadius(&shape, edgeRadius_ * placement.MaxScale());
  // At the ends of the chain the segment's own endpoint stands in for the missing neighbour. With
  // four points, segment 0 gets a and point 2, segment 2 gets point 1 and b.
  const cpVect before = index > 0 ? ToCp(placement.Apply(points_[index - 1])) : a;
  const cpVect after = index + 2 < points_.size() ? ToCp(placement.Apply(points_[index + 2])) : b;
  cpSegmentShapeSetNeighbors(&shape, before, after);
}

}  // namespace engine
