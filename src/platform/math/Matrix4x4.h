#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// A column-vector 4x4 affine matrix (m[row][col]); points transform as M * (x, y, z, 1).
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  // General inverse of the affine part; a singular matrix (zero scale) yields the identity.
  Matrix4x4 Inverse() const;
  Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

}  // namespace engine
