#include "game/board/PinObject.h"

#include <string>

#include "game/board/PinSound.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/LoopMode.h"

namespace {
constexpr float kBumperPunch = 0.2f;
constexpr int kBumperVibrato = 10;
constexpr float kBumperElasticity = 1;
constexpr float kFlashAlpha = 0.1f;
}  // namespace

void PinObject::OnBeforeFirstFrame() {
  spRend = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
  if (!bumperObj)
    engine::Log::Warning("PinObject on '" + gameObject().Name() + "' has no bumperObj: it does not bounce");
}

// Any body counts: balls of both kinds, and whatever else the board drops on its pins.
void PinObject::OnCollisionEnter2D(engine::Collision2D& /*collision*/) {
  if (isBouncing || !bumperObj) return;
  isBouncing = true;
  PinSound::Notify();
  engine::TweenRunner& tweens = engine::Engine::Current()->tweens();
  tweens
      .PunchLocalScale(bumperObj->transform(), engine::Vector3(kBumperPunch, kBumperPunch, kBumperPunch), bounceTimer,
                       kBumperVibrato, kBumperElasticity)
      .WhenDone([self = engine::Ref<PinObject>(this)] {
        if (self) self->isBouncing = false;
      });
  // Down to a faint flash and back to the sprite's own alpha: half the bounce each way.
  if (spRend) tweens.AlphaTo(*spRend, kFlashAlpha, bounceTimer * 0.5f).Loop(2, engine::LoopMode::Yoyo);
}

void PinObject::Register(engine::ComponentRegistry& registry) {
  registry.Register<PinObject>("PinObject")
      .Field("bounceTimer", &PinObject::bounceTimer).Range(0, 60)
      .Field("bumperObj", &PinObject::bumperObj);
}
