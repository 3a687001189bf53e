/*
 * Describes a disc to the collider base class, which reads the radius back when GeometryChanged
 * has it laid out again.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics2d/ChipmunkMath.h"

namespace engine {

namespace {
// Zero is allowed; NaN fails the comparison and infinity fails isfinite.
bool IsRadius(float radius) { return radius >= 0 && std::isfinite(radius); }
}  // namespace

CircleCollider2D::CircleCollider2D(float radius) : radius_(IsRadius(radius) ? radius : 0.5f) {
  if (!IsRadius(radius))
    Log::Error("CircleCollider2D: a radius must be 0 or more; got " + std::to_string(radius) + ", 0.5 used");
}

void CircleCollider2D::SetRadius(float radius) {
  if (!IsRadius(radius)) {
    Log::Error(Describe() + ": a radius must be 0 or more; got " + std::to_string(radius));
    return;
  }
  radius_ = radius;
  GeometryChanged();
}

void CircleCollider2D::PlaceShape(std::size_t, cpShape& shape, const Affine2D& placement) const {
  cpCircleShapeSetOffset(&shape, ToCp(placement.Apply({0, 0})));
  // A circle shape cannot become an ellipse, so radius 0.5 under scale (2, 3) becomes 1.5.
  cpCircleShapeSetRadius(&shape, radius_ * placement.MaxScale());
}

}  // namespace engine
