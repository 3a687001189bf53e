#pragma once

#include "platform/physics2d/Collider2D.h"

namespace engine {

// A disc of `radius` around the offset; under a non-uniform scale it takes the larger axis.
class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(float radius = 0.5f);

  float Radius() const { return radius_; }
  // A negative or non-finite radius is refused with an error naming the collider.
  void SetRadius(float radius);

 private:
  std::size_t ShapeCount() const override { return 1; }
  ShapeKind2D ShapeKind() const override { return ShapeKind2D::Circle; }
  void PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const override;
  float SmallestExtent(const Affine2D& placement) const override { return radius_ * placement.MaxScale(); }
  const char* KindName() const override { return "CircleCollider2D"; }

  float radius_;
};

}  // namespace engine
