/*
 * Describes a rectangle to the collider base class: it checks the size, turns it into one
 * four-corner polygon and measures how thin that polygon is. A new size is stored first and then
 * announced through GeometryChanged, because the base reads size_ back through PlaceShape and
 * SmallestExtent.
 */
#include "platform/physics2d/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics2d/ChipmunkMath.h"

namespace engine {

namespace {
bool IsSize(Vector2 size) {
  // NaN fails the comparisons with 0, but infinity passes them, so finiteness is tested as well.
  return size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y);
}

std::string Text(Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
}  // namespace

BoxCollider2D::BoxCollider2D(Vector2 size) : size_(IsSize(size) ? size : Vector2{1, 1}) {
  if (!IsSize(size))
    Log::Error("BoxCollider2D: a size must be above 0 on both axes; got " + Text(size) + ", (1, 1) used");
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (!IsSize(size)) {
    Log::Error(Describe() + ": a size must be above 0 on both axes; got " + Text(size));
    return;
  }
  size_ = size;
  GeometryChanged();
}

void BoxCollider2D::PlaceShape(std::size_t, cpShape& shape, const Affine2D& placement) const {
  const Vector2 half = size_ * 0.5f;
  cpVect corners[4] = {ToCp(placement.Apply({-half.x, -half.y})), ToCp(placement.Apply({half.x, -half.y})),
                       ToCp(placement.Apply({half.x, half.y})), ToCp(placement.Apply({-half.x, half.y}))};
  // The corners are already in the body's frame, hence the identity transform. Size (2, 1) moved
  // by (3, 0) spans (2, -0.5) to (4, 0.5).
  cpPolyShapeSetVerts(&shape, 4, corners, cpTransformIdentity);
}

// Half the shorter side after scaling: size (2, 1) under scale (3, 1) measures 6 by 1 and gives
// 0.5.
float BoxCollider2D::SmallestExtent(const Affine2D& placement) const {
  const float width = size_.x * std::hypot(placement.a, placement.b);
  const float height = size_.y * std::hypot(placement.c, placement.d);
  return 0.5f * std::min(width, height);
}

}  // namespace engine
