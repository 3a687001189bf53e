/*
 * Sizes a Bullet sphere from a stored radius and the scale passed in, and reports that same scaled
 * radius as the collider's smallest extent.
 */
#include "platform/physics3d/SphereCollider3D.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

namespace {
float LargestAxis(Vector3 scale) { return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}); }
}  // namespace

void SphereCollider3D::SetRadius(float radius) {
  // NaN and infinity are refused along with zero and negatives, and the previous radius stays.
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::Error(Describe() + ": the radius must be above 0; got " + std::to_string(radius));
    return;
  }
  radius_ = radius;
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider3D::MakeShape(Vector3 scale) const {
  return std::make_unique<btSphereShape>(SmallestExtent(scale));
}

// A mirrored axis counts by its magnitude: radius 0.5 under scale (1, -3, 2) gives 1.5.
float SphereCollider3D::SmallestExtent(Vector3 scale) const { return radius_ * LargestAxis(scale); }

}  // namespace engine
