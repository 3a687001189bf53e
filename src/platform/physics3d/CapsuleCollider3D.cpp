/*
 * Checks a capsule's radius, height and axis, and turns them into one of Bullet's three capsule
 * shapes. Each accepted change goes through GeometryChanged; a refused one is logged and changes
 * nothing.
 */
#include "platform/physics3d/CapsuleCollider3D.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

namespace {
float Axis(Vector3 v, int axis) { return std::fabs(axis == 0 ? v.x : axis == 1 ? v.y : v.z); }
}  // namespace

void CapsuleCollider3D::SetRadius(float radius) {
  // Written as a negated test so that NaN is refused too.
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::Error(Describe() + ": the radius must be above 0; got " + std::to_string(radius));
    return;
  }
  radius_ = radius;
  GeometryChanged();
}

void CapsuleCollider3D::SetHeight(float height) {
  if (!(height >= 0) || !std::isfinite(height)) {
    Log::Error(Describe() + ": the height must be 0 or more; got " + std::to_string(height));
    return;
  }
  height_ = height;
  GeometryChanged();
}

void CapsuleCollider3D::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error(Describe() + ": the direction is 0 (x), 1 (y) or 2 (z); got " + std::to_string(axis));
    return;
  }
  direction_ = axis;
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider3D::MakeShape(Vector3 scale) const {
  const float radius = SmallestExtent(scale);
  // Bullet's length runs between the cap centres, so both caps come off: radius 0.5 and height 2
  // at scale 1 leave 1. A height of 0.6 would give -0.4 and is held at 0, a sphere.
  const float length = std::max(height_ * Axis(scale, direction_) - 2 * radius, 0.f);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, length);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, length);
    default:
      return std::make_unique<btCapsuleShape>(radius, length);
  }
}

// The radius follows the larger scale across the axis: radius 0.5 along y under scale (1, 2, 3)
// becomes 1.5.
float CapsuleCollider3D::SmallestExtent(Vector3 scale) const {
  float across = 0;
  for (int axis = 0; axis < 3; ++axis)
    if (axis != direction_) across = std::max(across, Axis(scale, axis));
  return radius_ * across;
}

}  // namespace engine
