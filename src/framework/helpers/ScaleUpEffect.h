#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Pops its object in from nothing every time it is shown: the first time it is enabled it takes
// the local scale as the full size, then each enable grows the scale from zero to that size.
// Hiding it mid-pop restores the full size at once. A scale of zero at the first enable is kept
// as the full size (the object stays invisible).
class ScaleUpEffect : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  engine::Vector3 OriginalScale() const { return _originalScale; }

  static void Register(engine::ComponentRegistry& registry);

  engine::Easing ease = engine::Easing::OutBack;
  float scaleDuration = 0.5f;

 private:
  engine::Vector3 _originalScale;  // zero until first taken
  engine::TweenHandle _pop;
};

}  // namespace Core::HelperComponents
