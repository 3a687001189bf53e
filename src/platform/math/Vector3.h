/*
 * Supplies the 3D arithmetic that the quaternion, matrix and bounds code builds on. It is a plain
 * value type: operators work per component, equality is exact, and near-zero vectors normalise to
 * zero, a result LookRotation tests for.
 */
#pragma once

#include <cmath>

#include "platform/math/Vector2.h"

namespace engine {

// A 3D vector in world units. The board plays in the x/y plane; z is depth (the camera looks
// down +z).
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // z defaults to 0, so two numbers give a point in the board plane.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 doesn't turn into a Vector3 unnoticed and gain a depth of 0.
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vector2 xy() const { return {x, y}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SquaredLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    const float length = Length();
    return length > 1e-12f ? *this / length : Vector3{};
  }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. Here Cross(Right(), Up()) is
  // Forward() and Cross(Up(), Forward()) is Right(), which LookRotation relies on to build its
  // axes.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Moves at most maxStep along the straight line: from the origin towards (10, 0, 0) with a step
  // of 3 gives about (3, 0, 0).
  static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 delta = to - from;
    const float distance = delta.Length();
    // Returning the target itself prevents overshoot and lets a caller detect arrival with ==. The
    // second test keeps the division below away from a near-zero distance, even when maxStep is
    // negative.
    if (distance <= maxStep || distance < 1e-12f) return to;
    return from + delta / distance * maxStep;
  }
};

// Lets the scalar stand on the left as well.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
