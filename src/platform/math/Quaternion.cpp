/*
 * Converts between axis-angle, Euler angles, look directions and quaternions, and composes and
 * blends rotations. Products act right to left, and Euler, EulerAngles and ZDegrees share the
 * order Ry * Rx * Rz, so changing it in one means changing it in the others. Angles are degrees at
 * the interface and radians inside.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

// Maps an angle into the 0 to 360 range. fmod keeps the sign of its input, so -450 becomes -90 and
// then 270.
float NormalizeDegrees(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0) d += 360.f;
  return d;
}
}  // namespace

// The axis may have any length as it is normalised here. A quaternion stores half the angle: 90
// degrees about z gives about (0, 0, 0.707, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, {0, 1, 0}) * AngleAxis(xDegrees, {1, 0, 0}) *
         AngleAxis(zDegrees, {0, 0, 1});
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
  const Vector3 q{x, y, z};
  const Vector3 t = Vector3::Cross(q, v) * 2.f;
  return v + t * w + Vector3::Cross(q, t);
}

// Dividing by the squared length makes this a true inverse even when the quaternion has drifted
// from unit length; one near zero gives the identity.
Quaternion Quaternion::Inverse() const {
  const float n = x * x + y * y + z * z + w * w;
  if (n < 1e-20f) return Identity();
  return {-x / n, -y / n, -z / n, w / n};
}

// sinX is clamped because rounding can push it just past 1, where asin returns NaN.
Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  const float sinX = std::clamp(2.f * (w * x - y * z), -1.f, 1.f);
  float ex, ey, ez;
  // Past about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and can't be
  // told apart. Yaw takes the whole turn and z becomes 0: Euler(90, 50, 20) reads back as about
  // (90, 30, 0).
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.f, sinX);
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
  }
  return {NormalizeDegrees(ex), NormalizeDegrees(ey), NormalizeDegrees(ez)};
}

float Quaternion::ZDegrees() const {
  // The z branch of EulerAngles, term for term, so that both give the same float.
  const float sinX = std::clamp(2.f * (w * x - y * z), -1.f, 1.f);
  // This threshold must match the one in EulerAngles, or the two would disagree on z near vertical
  // pitch.
  if (std::fabs(sinX) > 0.9999f) return NormalizeDegrees(0);
  return NormalizeDegrees(std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SquaredLength() < 1e-12f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  // When up is parallel to forward the cross product vanishes, so -z stands in for up: looking
  // along +y then gives right = +x. If forward lies on the z axis too, the next line picks +x
  // directly.
  if (r.SquaredLength() < 1e-12f) r = Vector3::Cross({0, 0, -1}, f);
  if (r.SquaredLength() < 1e-12f) r = {1, 0, 0};
  r = r.Normalized();
  // f and r are perpendicular unit vectors, so their cross product needs no normalising.
  const Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f -> quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  // The branches pick a component that is large enough to divide by: s is four times it and comes
  // out at about 2 or more. With no rotation the trace is 3, s is 4 and w is 1.
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by one s: its reciprocal is taken once (path followers turn every frame).
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    const float k = 1.f / s;
    q = {(m21 - m12) * k, (m02 - m20) * k, (m10 - m01) * k, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    const float k = 1.f / s;
    q = {0.25f * s, (m01 + m10) * k, (m02 + m20) * k, (m21 - m12) * k};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    const float k = 1.f / s;
    q = {(m01 + m10) * k, 0.25f * s, (m12 + m21) * k, (m02 - m20) * k};
  } else {
    const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    const float k = 1.f / s;
    q = {(m02 + m20) * k, (m12 + m21) * k, 0.25f * s, (m10 - m01) * k};
  }
  return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  // For nearly equal rotations sinom approaches 0 and the division loses accuracy, so linear
  // weights are used and the final Normalized restores unit length.
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    const float omega = std::acos(cosom);
    const float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1,
                    a.w * k0 + b.w * k1}
      .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // In double: acos is steep near 1, and float rounding there reads as hundredths of a degree.
  const double dot = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z +
                               double(a.w) * b.w);
  // The dot product is the cosine of half the angle between the rotations, hence the doubling:
  // 0.7071 gives 90 degrees. Its absolute value keeps results within 0 to 180, and min keeps acos
  // from returning NaN.
  return static_cast<float>(2.0 * std::acos(std::min(dot, 1.0)) * 180.0 / std::numbers::pi);
}

}  // namespace engine
