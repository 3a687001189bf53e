#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/physics2d/Collider2D.h"

struct cpVect;

namespace engine {

// A solid polygon through `points` (either winding, no crossing edges) around the offset. A
// concave outline becomes several convex Chipmunk shapes, still one collider: it enters and
// leaves contacts once.
class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vector2> points);

  const std::vector<Vector2>& Points() const { return points_; }
  // An outline that is no simple polygon is refused with an error saying why; the old one stays.
  void SetPoints(std::vector<Vector2> points);
  // Convex pieces the outline was split into.
  std::size_t PieceCount() const { return pieces_.size(); }

 private:
  std::size_t ShapeCount() const override { return pieces_.size(); }
  ShapeKind2D ShapeKind() const override { return ShapeKind2D::Polygon; }
  void PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const override;
  float SmallestExtent(const Affine2D& placement) const override;
  const char* KindName() const override { return "PolygonCollider2D"; }
  bool Adopt(std::vector<Vector2>& points, std::string& why);

  std::vector<Vector2> points_;
  std::vector<std::vector<Vector2>> pieces_;
};

}  // namespace engine
