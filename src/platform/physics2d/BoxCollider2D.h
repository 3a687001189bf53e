#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics2d/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on the offset, turned and scaled with its transform.
class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vector2 size = {1, 1});

  Vector2 Size() const { return size_; }
  // A size that is not above 0 on both axes is refused with an error naming the collider.
  void SetSize(Vector2 size);

 private:
  std::size_t ShapeCount() const override { return 1; }
  ShapeKind2D ShapeKind() const override { return ShapeKind2D::Polygon; }
  void PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const override;
  float SmallestExtent(const Affine2D& placement) const override;
  const char* KindName() const override { return "BoxCollider2D"; }

  Vector2 size_;
};

}  // namespace engine
