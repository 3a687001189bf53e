#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Sets or glides the game's time scale and keeps the fixed physics step (which both physics
// worlds step with) in the proportion to it that it had when the controller was created.
// A time scale of 0 leaves the fixed step as it was: a step of 0 seconds is no step at all.
class TimeScaleController : public engine::Component {
 public:
  void OnCreate() override;

  void SetTimeScale(float scale);
  // Glides from the current scale to `scale` over `duration` real seconds (the default ease);
  // every value goes through SetTimeScale. The glide runs on unscaled time, so a glide towards
  // 0 ends when it says instead of slowing itself down for ever.
  void LerpTimeScale(float scale, float duration);

  float BaseFixedDelta() const { return _fixedDeltaTime; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  float _fixedDeltaTime = 0.02f;
};

}  // namespace Core::HelperComponents
