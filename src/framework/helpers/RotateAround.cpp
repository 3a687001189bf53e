/*
 * Turns an object by speed times elapsed seconds, from whichever of the three update hooks matches
 * _updateMethod. The hooks all end in Turn(), which passes the step to Swing() when limits are on
 * and to Spin() otherwise. OnBeforeFirstFrame() must run first, because it settles the pivot, the
 * world axis and the starting angle.
 */
#include "framework/helpers/RotateAround.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

using Core::Enums::UpdateMethod;
using engine::Vector3;

namespace {
// Compared with a squared length, so an axis shorter than about 1e-6 counts as zero.
constexpr float kZeroAxis = 1e-12f;
}  // namespace

void RotateAround::OnBeforeFirstFrame() {
  if (!pivot) pivot = &gameObject();
  // A world axis is taken once here; a Self axis is worked out again in each Turn(), as it follows
  // the object's rotation.
  if (space == engine::Space::World) _realAxis = axis;
  limits.x = std::clamp(limits.x, 0.f, 360.f);
  // Keeps the range ordered: limits of 90 and 30 become 90 and 90.
  if (limits.y < limits.x) limits.y = limits.x;
  if (useLimits) _angle = limits.x;
  if (!useLimits && speed != 0 && axis.SquaredLength() < kZeroAxis) WarnOnce(_warnedAxis, "a zero axis: it does not turn");
  _started = true;
}

void RotateAround::OnFrame() {
  if (_updateMethod == UpdateMethod::PerFrame) Turn(engine::Time::Delta());
}

void RotateAround::OnAfterFrame() {
  if (_updateMethod == UpdateMethod::AfterFrame) Turn(engine::Time::Delta());
}

void RotateAround::OnFixedStep() {
  if (_updateMethod == UpdateMethod::FixedStep) Turn(engine::Time::FixedDelta());
}

void RotateAround::Turn(float dt) {
  if (speed == 0) return;
  if (!std::isfinite(speed * dt)) {
    WarnOnce(_warnedAxis, "a speed that is not a number: it does not turn");
    return;
  }
  if (space == engine::Space::Self) _realAxis = transform().TransformDirection(axis);
  if (useLimits)
    Swing(speed * dt);
  else
    Spin(speed * dt);
}

// The angle stops at the limit it passes and the direction flips. With limits 30 and 180 and a
// step of 2, 179 goes to 180, then to 178.
void RotateAround::Swing(float step) {
  if (_increasing) {
    _angle += step;
    if (_angle > limits.y) {
      _angle = limits.y;
      _increasing = false;
    }
  } else {
    _angle -= step;
    if (_angle < limits.x) {
      _angle = limits.x;
      _increasing = true;
    }
  }
  transform().SetRotation(engine::Quaternion::AngleAxis(_angle, Vector3::Up()));
}

void RotateAround::Spin(float degrees) {
  if (_realAxis.SquaredLength() < kZeroAxis) {
    WarnOnce(_warnedAxis, "a zero axis: it does not turn");
    return;
  }
  if (!pivot) {
    if (_started) WarnOnce(_warnedPivot, "lost its pivot: it turns about its own position");
    // Storing the object itself keeps later turns from finding the pivot empty again.
    pivot = &gameObject();
  }
  transform().RotateAround(pivot->transform().Position(), _realAxis, degrees);
}

void RotateAround::WarnOnce(bool& warned, const char* what) {
  if (warned) return;
  warned = true;
  engine::Log::Warning("RotateAround on '" + gameObject().Name() + "' has " + what);
}

void RotateAround::Register(engine::ComponentRegistry& registry) {
  registry.Register<RotateAround>("RotateAround")
      .Field("_updateMethod", &RotateAround::_updateMethod)
      // A swing with a negative speed never meets its limits and its angle runs on: up to this
      // speed it stays a number (it stops growing once a step is below its rounding); at 1e38 it
      // overflowed within a second and the rotation was not a number.
      .Field("speed", &RotateAround::speed)
      .Range(-1e6, 1e6)
      .Field("axis", &RotateAround::axis)
      .Field("pivot", &RotateAround::pivot)
      .Field("space", &RotateAround::space)
      .Field("useLimits", &RotateAround::useLimits)
      .Field("limits", &RotateAround::limits);
}

}  // namespace Core::HelperComponents
