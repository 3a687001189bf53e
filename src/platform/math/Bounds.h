#pragma once

#include <algorithm>

#include "platform/math/Vector3.h"

namespace engine {

// An axis-aligned box in world units: a centre and a full size, with its min and max corners.
// Points on the surface count as inside (Contains), and boxes that only touch count as
// intersecting (Intersects).
struct Bounds {
  Vector3 center;
  Vector3 size;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

  constexpr Vector3 Extents() const { return size * 0.5f; }
  constexpr Vector3 Min() const { return center - Extents(); }
  constexpr Vector3 Max() const { return center + Extents(); }

  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& other) const {
    const Vector3 a = Min(), b = Max(), c = other.Min(), d = other.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  // Grows the box to take in `p`.
  void Encapsulate(Vector3 p) {
    const Vector3 lo = Min(), hi = Max();
    *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
