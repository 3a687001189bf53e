#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/physics2d/Collider2D.h"

namespace engine {

// An open chain of segments through `points` (a wall, a ramp, a funnel side), thickened by
// `edgeRadius` on every side. Neighbouring segments know each other, so a ball rolls across a
// joint without catching on it.
class EdgeCollider2D final : public Collider2D {
 public:
  EdgeCollider2D() = default;
  explicit EdgeCollider2D(std::vector<Vector2> points, float edgeRadius = 0);

  const std::vector<Vector2>& Points() const { return points_; }
  // Fewer than 2 points, or a point that is not finite, is refused with an error.
  void SetPoints(std::vector<Vector2> points);
  float EdgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 private:
  std::size_t ShapeCount() const override { return points_.size() < 2 ? 0 : points_.size() - 1; }
  ShapeKind2D ShapeKind() const override { return ShapeKind2D::Segment; }
  void PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const override;
  float SmallestExtent(const Affine2D& placement) const override {
    return edgeRadius_ * placement.MaxScale();
  }
  const char* KindName() const override { return "EdgeCollider2D"; }

  std::vector<Vector2> points_;
  float edgeRadius_ = 0;
};

}  // namespace engine
