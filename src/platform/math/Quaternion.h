#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace engine {

// A unit quaternion for rotations. Euler angles are in degrees, applied z, then x, then y
// (roll, pitch, yaw) so that a rotation about z alone is the board's 2D rotation.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The rotation that turns +z towards `forward`, keeping `up` as close to +y as it can.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static float Angle(Quaternion a, Quaternion b);

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion&) const = default;

  Quaternion Inverse() const;
  // Inline: it runs for every rotation set, thousands of times a frame with many bodies.
  Quaternion Normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-20f) return Identity();
    const float inverse = 1.f / n;  // one division rather than four
    return {x * inverse, y * inverse, z * inverse, w * inverse};
  }
  Vector3 EulerAngles() const;
  // Angle in degrees of the rotation about z alone (what a 2D body uses): EulerAngles().z,
  // without working out the other two angles.
  float ZDegrees() const;
};

}  // namespace engine
