#pragma once

#include <memory>

#include "platform/physics3d/Collider3D.h"

namespace engine {

// An axis-aligned box in the collider's own space.
class BoxCollider3D final : public Collider3D {
 public:
  Vector3 Size() const { return size_; }
  // Every side must be positive and finite; anything else is refused with an error.
  void SetSize(Vector3 size);

 private:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  float SmallestExtent(Vector3 scale) const override;
  const char* KindName() const override { return "BoxCollider3D"; }
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
