/*
 * Splits an outline into convex pieces once, when it is set, and places each piece as one Chipmunk
 * shape whenever the collider is laid out. Outline and pieces are replaced together, so a refused
 * outline leaves both as they were. The piece index doubles as the shape index.
 */
#include "platform/physics2d/PolygonCollider2D.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics2d/ChipmunkMath.h"
#include "platform/physics2d/ConvexDecomposition.h"

namespace engine {

namespace {
// Pieces are small (a triangle to a handful of corners); larger ones go through a heap buffer.
constexpr std::size_t kStackCorners = 16;
}  // namespace

PolygonCollider2D::PolygonCollider2D(std::vector<Vector2> points) {
  std::string why;
  if (!Adopt(points, why)) Log::Error("PolygonCollider2D: " + why);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  std::string why;
  if (!Adopt(points, why)) {
    Log::Error(Describe() + ": " + why);
    return;
  }
  GeometryChanged();
}

// An empty `why` from the split means success. The pieces are built in a local, and `points` is
// moved from only after that.
bool PolygonCollider2D::Adopt(std::vector<Vector2>& points, std::string& why) {
  std::vector<std::vector<Vector2>> pieces;
  why = ConvexDecomposition::Split(points, pieces);
  if (!why.empty()) return false;
  points_ = std::move(points);
  pieces_ = std::move(pieces);
  return true;
}

void PolygonCollider2D::PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const {
  const auto& piece = pieces_[index];
  cpVect onStack[kStackCorners];
  std::vector<cpVect> onHeap;
  cpVect* corners = onStack;
  if (piece.size() > kStackCorners) {
    onHeap.resize(piece.size());
    corners = onHeap.data();
  }
  for (std::size_t i = 0; i < piece.size(); ++i) corners[i] = ToCp(placement.Apply(piece[i]));
  // The corners are already placed, hence the identity transform; applying the placement here too
  // would move them twice.
  cpPolyShapeSetVerts(&shape, static_cast<int>(piece.size()), corners, cpTransformIdentity);
}

float PolygonCollider2D::SmallestExtent(const Affine2D& placement) const {
  // Half the thinnest side of each piece's bounding box, a cheap stand-in for its inner radius.
  float smallest = FLT_MAX;
  for (const auto& piece : pieces_) {
    Vector2 low{FLT_MAX, FLT_MAX}, high{-FLT_MAX, -FLT_MAX};
    for (Vector2 corner : piece) {
      const Vector2 p = placement.Apply(corner);
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // A piece whose box is 4 by 1 after placement gives 0.5.
    smallest = std::min(smallest, 0.5f * std::min(high.x - low.x, high.y - low.y));
  }
  // Without pieces `smallest` is still FLT_MAX, so 0 reports that there is no extent.
  return pieces_.empty() ? 0 : smallest;
}

}  // namespace engine
