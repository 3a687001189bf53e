/*
 * Supplies 2D arithmetic as a small value type that Vector3 also converts to and from. Plain
 * operators return new vectors, compound ones change the left side, and equality compares
 * components exactly, with no tolerance.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D vector of world units or screen pixels (x right, y up).
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, which is enough for comparing lengths as long as the limit is squared
  // too.
  constexpr float SquaredLength() const { return x * x + y * y; }
  Vector2 Normalized() const {
    const float length = Length();
    // A vector too short to have a usable direction gives (0, 0) instead of dividing by nearly
    // zero; (3, 4) gives (0.6, 0.8).
    return length > 1e-12f ? *this / length : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // t is not clamped, so values outside 0 to 1 run past the ends.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
