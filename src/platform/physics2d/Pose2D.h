#pragma once

#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/physics2d/Affine2D.h"

namespace engine {

// Where a 2D body stands: the x/y of its transform and its turn about z. Bodies carry no scale;
// the scale of their transforms goes into their colliders' geometry instead.
struct Pose2D {
  Vector2 position;
  float radians = 0;

  static constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.f;
  static constexpr float kRadiansToDegrees = 180.f / std::numbers::pi_v<float>;

  static Pose2D Of(const Transform& transform) {
    return {transform.Position().xy(), transform.Rotation().ZDegrees() * kDegreesToRadians};
  }
  // A turn about z alone, which is all a 2D body writes back to its transform.
  static Quaternion TurnAboutZ(float radians) {
    return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
  }
  // The same from the turn's cosine and sine (which Chipmunk keeps for every body), without
  // trigonometry: half-angle formulas, w kept at 0 or above.
  static Quaternion TurnAboutZ(double cosine, double sine) {
    const double w = std::sqrt(std::fmax(0.0, (1 + cosine) * 0.5));
    if (w < 1e-6) return {0, 0, 1, 0};
    return {0, 0, static_cast<float>(sine / (2 * w)), static_cast<float>(w)};
  }
  Affine2D Frame() const { return Affine2D::Pose(position, radians); }
};

}  // namespace engine
