#pragma once

#include <memory>

#include "platform/physics3d/Collider3D.h"

namespace engine {

// A capsule along one of the collider's own axes (0 x, 1 y, 2 z); `height` is its full length,
// caps included (a height below twice the radius makes a sphere).
class CapsuleCollider3D final : public Collider3D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  // 0, 1 or 2; anything else is refused with an error.
  void SetDirection(int axis);

 private:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  float SmallestExtent(Vector3 scale) const override;
  const char* KindName() const override { return "CapsuleCollider3D"; }
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
