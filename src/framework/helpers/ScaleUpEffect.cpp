#include "framework/helpers/ScaleUpEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

namespace {
constexpr float kZeroScale = 9.9999994e-11f;
}  // namespace

void ScaleUpEffect::OnEnable() {
  if (_originalScale.SquaredLength() < kZeroScale) _originalScale = transform().LocalScale();
  transform().SetLocalScale(engine::Vector3::Zero());
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || !(scaleDuration > 0)) {
    transform().SetLocalScale(_originalScale);  // no time to grow in: full size at once
    return;
  }
  _pop = engine->tweens().LocalScaleTo(transform(), _originalScale, scaleDuration).Curve(ease);
}

void ScaleUpEffect::OnDisable() {
  // Every scale tween on the object, not only the pop: one left running (a punch from elsewhere)
  // would fight the next pop when the object is shown again.
  if (engine::Engine* engine = engine::Engine::Current()) engine->tweens().KillScaleTweens(transform(), true);
  _pop.Kill(true);
  transform().SetLocalScale(_originalScale);
}

void ScaleUpEffect::Register(engine::ComponentRegistry& registry) {
  registry.Register<ScaleUpEffect>("ScaleUpEffect")
      .Field("ease", &ScaleUpEffect::ease)
      .Field("scaleDuration", &ScaleUpEffect::scaleDuration)
      // The range of an object's own scale: a collider on the object grows with it.
      .Field("_originalScale", &ScaleUpEffect::_originalScale)
      .Range(-1000, 1000);
}

}  // namespace Core::HelperComponents
