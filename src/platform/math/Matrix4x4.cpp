/*
 * Builds, combines, applies and inverts affine transforms for column vectors. Rotation and scale
 * sit in the upper 3x3 block and translation in the last column, while the bottom row stays 0, 0,
 * 0, 1 from the default matrix.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Each column is a rotated axis times that axis's scale, so scale acts first, then rotation, then
// translation. The terms assume a unit quaternion. A quarter turn about z has zz = wz = 0.5, so
// the first column is (0, 1, 0) and +x turns to +y.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = (2 * (xy - wz)) * s.y;
  r.m[0][2] = (2 * (xz + wy)) * s.z;
  r.m[1][0] = (2 * (xy + wz)) * s.x;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = (2 * (yz - wx)) * s.z;
  r.m[2][0] = (2 * (xz - wy)) * s.x;
  r.m[2][1] = (2 * (yz + wx)) * s.y;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// The right-hand matrix acts first: (A * B) on a point equals A applied to B's result.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, so directions and offsets turn and scale without being moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Invert the 3x3 linear part by cofactors, then the translation.
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // The determinant shrinks with the cube of a uniform scale: 1e-7 on each axis gives 1e-21 and
  // counts as singular.
  if (std::fabs(det) < 1e-20f) return Identity();
  const float inv = 1.f / det;
  Matrix4x4 r;
  r.m[0][0] = (e * i - f * h) * inv;
  r.m[0][1] = (c * h - b * i) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = (f * g - d * i) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = (c * d - a * f) * inv;
  r.m[2][0] = (d * h - e * g) * inv;
  r.m[2][1] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  const Vector3 t = Translation();
  // Undoing p' = L * p + t gives p = L⁻¹ * p' - L⁻¹ * t, so the inverted 3x3 block must be filled
  // in before this step.
  const Vector3 it = r.MultiplyVector(t);
  r.m[0][3] = -it.x;
  r.m[1][3] = -it.y;
  r.m[2][3] = -it.z;
  return r;
}

}  // namespace engine
