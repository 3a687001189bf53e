/*
 * Checks a box's size and builds its Bullet shape for a given scale. A refused size leaves the old
 * one in place; an accepted one goes through GeometryChanged, which rebuilds a shape that already
 * exists.
 */
#include "platform/physics3d/BoxCollider3D.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics3d/BulletMath.h"

namespace engine {

namespace {
// Bullet keeps a collision margin inside a box; a thin box gets a margin that fits in it.
constexpr float kDefaultMargin = 0.04f;
}  // namespace

void BoxCollider3D::SetSize(Vector3 size) {
  const bool valid = size.x > 0 && size.y > 0 && size.z > 0 && std::isfinite(size.x) && std::isfinite(size.y) &&
                     std::isfinite(size.z);
  if (!valid) {
    Log::Error(Describe() + ": every side of the size must be above 0; got (" + std::to_string(size.x) + ", " +
               std::to_string(size.y) + ", " + std::to_string(size.z) + ")");
    return;
  }
  size_ = size;
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider3D::MakeShape(Vector3 scale) const {
  // Bullet takes half extents, and a mirroring (negative) scale must not turn them negative.
  const Vector3 half = Vector3::Scale(size_, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * 0.5f;
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // SmallestExtent is already half the thinnest side: a side of 0.1 gives 0.05 and a margin of
  // 0.025, while a side of 1 keeps 0.04.
  box->setMargin(std::min(kDefaultMargin, SmallestExtent(scale) * 0.5f));
  return box;
}

float BoxCollider3D::SmallestExtent(Vector3 scale) const {
  return std::min({size_.x * std::fabs(scale.x), size_.y * std::fabs(scale.y), size_.z * std::fabs(scale.z)}) * 0.5f;
}

}  // namespace engine
