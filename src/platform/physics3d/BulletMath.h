/*
 * Converts vectors, quaternions and poses between the engine's types and Bullet's, component by
 * component.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Conversions between the engine's math types and Bullet's.
inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
// The casts keep this valid when Bullet is built with double scalars.
inline Vector3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
// Carries no scale: the colliders' MakeShape works that into the shape. The rotation is normalised
// before the basis is built.
inline btTransform ToBt(Vector3 position, Quaternion rotation) {
  return btTransform(ToBt(rotation.Normalized()), ToBt(position));
}

}  // namespace engine
