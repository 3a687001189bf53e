#pragma once

#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"

namespace engine {

// A 2D affine map, x' = a*x + c*y + tx, y' = b*x + d*y + ty: how a collider's own geometry lands
// in the frame of the body it is attached to (rotation, lossy scale and offset in one).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // The x/y part of a world matrix (depth is dropped: the board plays in the x/y plane).
  static Affine2D FromMatrix(const Matrix4x4& m) {
    return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]};
  }
  // A rigid placement: turn by `radians`, then move to `position`.
  static Affine2D Pose(Vector2 position, float radians) {
    const float cosine = std::cos(radians), sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, position.x, position.y};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse map; a degenerate map (a zero scale) inverts to the identity.
  Affine2D Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-20f) return {};
    const float inv = 1.f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Lengths of the mapped unit axes: radii scale by the larger, extents by the smaller.
  float MaxScale() const { return std::fmax(std::hypot(a, b), std::hypot(c, d)); }
  float MinScale() const { return std::fmin(std::hypot(a, b), std::hypot(c, d)); }
};

}  // namespace engine
