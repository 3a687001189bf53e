#include "game/hud/TutorialScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/tween/Easing.h"
#include "platform/tween/LoopMode.h"

namespace {
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.7f;
constexpr float kCloseSeconds = 0.2f;
}  // namespace

bool TutorialScript::hasPassedTutorial() const { return engine::Prefs::GetInt(kPassedKey, 0) == 1; }

void TutorialScript::setHasPassedTutorial(bool passed) { engine::Prefs::SetInt(kPassedKey, passed ? 1 : 0); }

void TutorialScript::OnBeforeFirstFrame() {
  if (hasPassedTutorial()) {
    CloseTutorial(0);
    return;
  }
  auto& engine = *engine::Engine::Current();
  engine.tweens()
      .LocalScaleTo(transform(), engine::Vector3(kPulseScale, kPulseScale, kPulseScale), kPulseSeconds)
      .Curve(engine::Easing::InOutSine)
      .Loop(engine::kLoopForever, engine::LoopMode::Yoyo);
  engine.touch().FingerTap.Add(this, &TutorialScript::PassTutorial);
  listening_ = true;
}

void TutorialScript::OnDestroy() {
  // Normally already signed off by the tap; this covers a hint destroyed with its scene.
  if (listening_)
    if (auto* engine = engine::Engine::Current()) engine->touch().FingerTap.Remove(this, &TutorialScript::PassTutorial);
}

void TutorialScript::PassTutorial(const engine::Finger& /*finger*/) {
  engine::Engine::Current()->touch().FingerTap.Remove(this, &TutorialScript::PassTutorial);
  listening_ = false;
  setHasPassedTutorial(true);
  CloseTutorial(kCloseSeconds);
}

void TutorialScript::CloseTutorial(float timer) {
  auto& tweens = engine::Engine::Current()->tweens();
  tweens.KillAll(transform());
  // Nothing to shrink over: the hint goes now. A tween would only start counting next frame,
  // and the hint would be drawn once at its authored scale on every run after the first.
  if (timer <= 0) {
    transform().SetLocalScale(engine::Vector3(0, 0, 0));
    engine::Destroy(&gameObject());
    return;
  }
  tweens.LocalScaleTo(transform(), engine::Vector3(0, 0, 0), timer)
      .WhenDone([hint = engine::Ref<engine::GameObject>(&gameObject())] {
        if (hint) engine::Destroy(hint.Get());
      });
}

void TutorialScript::Register(engine::ComponentRegistry& registry) {
  // The passed flag is the player's, in the store; it is no authored field, so loading a scene
  // never writes it.
  registry.Register<TutorialScript>("TutorialScript")
      .Operation("CloseTutorial", &TutorialScript::CloseTutorial);
}
