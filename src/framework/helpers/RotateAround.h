#pragma once

#include "framework/core/UpdateMethod.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Space.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Turns its object steadily about a line through a pivot, or swings it between two angles about
// the world up axis, at the moment `_updateMethod` chooses. It turns its transform; on a kinematic
// physics body (a spinning pin) the physics carries the body there during the next step, so the
// balls it meets are struck by a moving surface. Choose FixedStep for pins: the body then turns
// in the same step as the transform.
//
// A zero axis (in spin mode) or a pivot destroyed after the start is reported once with a warning:
// a zero axis turns nothing, a lost pivot is replaced by the object's own position.
class RotateAround : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnFixedStep() override;

  // One turn of `dt` seconds (the hooks call it with the frame time or the fixed step).
  void Turn(float dt);
  float CurrentAngle() const { return _angle; }
  Core::Enums::UpdateMethod GetUpdateMethod() const { return _updateMethod; }
  void SetUpdateMethod(Core::Enums::UpdateMethod method) { _updateMethod = method; }
  bool Increasing() const { return _increasing; }

  static void Register(engine::ComponentRegistry& registry);

  float speed = 100;  // degrees per second
  engine::Vector3 axis{0, 0, 1};
  engine::Ref<engine::GameObject> pivot;  // empty: the own object
  engine::Space space = engine::Space::Self;
  bool useLimits = false;
  engine::Vector2 limits{30, 180};  // degrees

 private:
  void Swing(float step);
  void Spin(float degrees);
  void WarnOnce(bool& warned, const char* what);

  Core::Enums::UpdateMethod _updateMethod = Core::Enums::UpdateMethod::PerFrame;
  float _angle = 0;
  bool _increasing = true;
  engine::Vector3 _realAxis;
  bool _started = false;
  bool _warnedAxis = false;
  bool _warnedPivot = false;
};

}  // namespace Core::HelperComponents
