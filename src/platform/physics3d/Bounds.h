#pragma once

#include <algorithm>

#include "platform/math/Vector3.h"

namespace engine {

// An axis-aligned box in world space: a collider's bounds.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis

  static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.f; }
  bool Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
};

}  // namespace engine
