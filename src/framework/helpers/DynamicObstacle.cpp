/*
 * Moves its object each frame along a line or around a centre. OnBeforeFirstFrame must run first:
 * it fixes the start point and orbit centre, normalises the axis and turns the authored angle into
 * a phase offset. OnFrame then picks Slide or Orbit. The slide and the swing are computed from the
 * clock, while the steady orbit adds to the stored angle each frame. Results that are not finite
 * are dropped before they reach the transform.
 */
#include "framework/helpers/DynamicObstacle.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

using engine::Vector3;

namespace {

constexpr float kAxisEpsilon = 9.99999975e-06f;
constexpr float kPi = 3.1415927f;

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The turn that carries the up axis (0, 1, 0) onto `direction` (unit).
engine::Quaternion UpOnto(Vector3 direction) {
  const Vector3 up = Vector3::Up();
  const float cosine = Vector3::Dot(up, direction);
  // For the opposite direction the cross product vanishes and 1 + cosine is 0, leaving nothing to
  // normalise, so a half turn about a perpendicular axis is given instead.
  if (cosine < -0.999999f) return engine::Quaternion::AngleAxis(180, Vector3::Right());
  const Vector3 axis = Vector3::Cross(up, direction);
  // The sine-length axis with 1 + cosine normalises to the half-angle quaternion without
  // trigonometry. For direction (1, 0, 0) it is (0, 0, -1, 1) before normalising, a 90 degree
  // turn.
  return engine::Quaternion(axis.x, axis.y, axis.z, 1 + cosine).Normalized();
}

}  // namespace

void DynamicObstacle::OnBeforeFirstFrame() {
  const Vector3 start = transform().Position();
  // Orbit subtracts the same offset, so angle 0 is the start position. orbitDirection is not
  // normalised: its length scales the radius.
  _orbitCenter = start + orbitDirection * orbitDistance;
  _initialPosition = start;
  const float length = movementAxis.Length();
  movementAxis = length > kAxisEpsilon ? movementAxis / length : Vector3::Zero();
  if (movementType == Types::Movement && movementAxis == Vector3::Zero()) WarnOnce(_warnedAxis, "a zero movementAxis: it stays where it is");
  if (movementType != Types::Rotation) return;
  // The swing reaches half of rotateAngle to each side, so angle 7.5 with rotateAngle 30 gives 0.5
  // and an offset of about 0.524 radians. A zero rotateAngle gives infinity or NaN, which the
  // finite test sends to the other branch.
  const float ratio = angle / (rotateAngle * 0.5f);
  if (std::isfinite(ratio) && ratio >= -1 && ratio <= 1) {
    _timeOffset = std::asin(ratio);
  } else {
    _timeOffset = 0;
    if (pingPong)
      engine::Log::Warning("DynamicObstacle on '" + gameObject().Name() + "': the angle " + std::to_string(angle) +
                           " lies outside the swing of " + std::to_string(rotateAngle) +
                           " degrees; the swing starts at its middle");
  }
  if (reversed) _timeOffset -= kPi;
}

void DynamicObstacle::OnFrame() {
  const float gameTime = static_cast<float>(engine::Time::Clock());
  if (movementType == Types::Movement)
    Slide(gameTime);
  else
    Orbit(gameTime, engine::Time::Delta());
}

void DynamicObstacle::Slide(float gameTime) {
  // In Self space the axis is converted every frame, so turning the object turns its path.
  const Vector3 axis =
      movementSpace == engine::Space::Self ? transform().TransformDirection(movementAxis) : movementAxis;
  float ratio = (std::sin((_timeOffset + gameTime) * movementSpeed) + 1) * 0.5f;
  if (!std::isfinite(ratio)) return;
  movementRatio = ratio;
  ratio = ratio < 0 ? 0 : (ratio > 1 ? 1 : ratio);
  const Vector3 d = axis * movementDistance * 0.5f;
  // Ratio 0 is the positive end of the axis and 1 the negative: a distance of 10 runs from +5 to
  // -5 around the start.
  const Vector3 position = (_initialPosition + d) + ((_initialPosition - d) - (_initialPosition + d)) * ratio;
  if (IsFinite(position)) transform().SetPosition(position);
}

void DynamicObstacle::Orbit(float gameTime, float deltaTime) {
  const float next = pingPong ? rotateAngle * std::sin((gameTime + _timeOffset) * rotateSpeed) * 0.5f
                              : angle + deltaTime * rotateSpeed * (reversed ? -1.f : 1.f);
  // Tested before storing, because the steady orbit builds on the previous angle and a NaN would
  // never leave it.
  if (!std::isfinite(next)) return;
  angle = next;
  const Vector3 v = engine::Quaternion::AngleAxis(angle, {0, 0, 1}) * orbitDirection;
  const Vector3 position = _orbitCenter - v * orbitDistance;
  if (!IsFinite(position)) return;
  transform().SetPosition(position);
  if (!lookAtOrbit) return;
  const Vector3 towardsCentre = _orbitCenter - position;
  // Both sides are squared. An orbitDistance of 0 ends up here, since position and centre then
  // coincide.
  if (towardsCentre.SquaredLength() < kAxisEpsilon * kAxisEpsilon) {
    WarnOnce(_warnedLook, "no direction to its orbit centre: its rotation is kept");
    return;
  }
  transform().SetRotation(UpOnto(towardsCentre.Normalized()));
}

// The flag comes by reference, so each kind of warning is limited separately.
void DynamicObstacle::WarnOnce(bool& warned, const char* what) {
  if (warned) return;
  warned = true;
  engine::Log::Warning("DynamicObstacle on '" + gameObject().Name() + "' has " + what);
}

void DynamicObstacle::Register(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<Types>("DynamicObstacleTypes", {{"Movement", Types::Movement}, {"Rotation", Types::Rotation}});
  registry.Register<DynamicObstacle>("DynamicObstacle")
      .Field("movementType", &DynamicObstacle::movementType)
      .Field("reversed", &DynamicObstacle::reversed)
      .Field("movementDistance", &DynamicObstacle::movementDistance)
      .Field("movementSpeed", &DynamicObstacle::movementSpeed)
      .Field("movementAxis", &DynamicObstacle::movementAxis)
      .Field("movementSpace", &DynamicObstacle::movementSpace)
      .Field("movementRatio", &DynamicObstacle::movementRatio)
      .Field("pingPong", &DynamicObstacle::pingPong)
      .Field("orbitDirection", &DynamicObstacle::orbitDirection)
      .Field("rotateAngle", &DynamicObstacle::rotateAngle)
      .Field("orbitDistance", &DynamicObstacle::orbitDistance)
      .Field("rotateSpeed", &DynamicObstacle::rotateSpeed)
      .Field("lookAtOrbit", &DynamicObstacle::lookAtOrbit)
      .Field("angle", &DynamicObstacle::angle);
}

}  // namespace Core::HelperComponents
