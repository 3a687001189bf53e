#pragma once

#include <memory>

#include "platform/physics3d/Collider3D.h"

namespace engine {

// A sphere; under a non-uniform scale its radius grows by the largest axis.
class SphereCollider3D final : public Collider3D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  float SmallestExtent(Vector3 scale) const override;
  const char* KindName() const override { return "SphereCollider3D"; }
  float radius_ = 0.5f;
};

}  // namespace engine
