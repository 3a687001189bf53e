/*
 * Changes the game's time scale and the fixed physics step together. OnCreate() stores the
 * unscaled step, and each change multiplies that stored value, so repeated changes do not build
 * up.
 */
#include "framework/helpers/TimeScaleController.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void TimeScaleController::OnCreate() { _fixedDeltaTime = engine::Time::FixedDelta(); }

void TimeScaleController::SetTimeScale(float scale) {
  engine::Time::SetScale(scale);  // refuses a negative or non-finite scale with an error
  // Reads back the scale actually set, since the request may be refused. With a base of 0.02, a
  // scale of 0.5 gives a step of 0.01.
  const float inForce = engine::Time::Scale();
  if (inForce > 0) engine::Time::SetFixedDelta(_fixedDeltaTime * inForce);
}

void TimeScaleController::LerpTimeScale(float scale, float duration) {
  engine::Engine::Current()
      ->tweens()
      .FloatTo(
          *this, [] { return engine::Time::Scale(); }, [this](float value) { SetTimeScale(value); }, scale, duration)
      .UseUnscaledTime();
}

void TimeScaleController::Register(engine::ComponentRegistry& registry) {
  registry.Register<TimeScaleController>("TimeScaleController")
      .Operation("SetTimeScale", &TimeScaleController::SetTimeScale);
}

}  // namespace Core::HelperComponents
