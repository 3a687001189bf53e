#include "game/bonus/TriggerBurst.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/input/TouchInput.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Camera.h"

void TriggerBurst::OnBeforeFirstFrame() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusBallTriggered.Add(this, &TriggerBurst::Burst);
}

void TriggerBurst::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusBallTriggered.Remove(this, &TriggerBurst::Burst);
}

void TriggerBurst::Burst() {
  ++bursts_;
  const auto& released = engine::Engine::Current()->touch().ReleasedThisFrame();
  if (engine::Camera* camera = engine::Camera::Main(); camera && !released.empty()) {
    const engine::Vector2 at = released.back().screenPosition;
    transform().SetPosition(camera->ScreenToWorldPoint({at.x, at.y, distance}));
  }
  if (feedback) feedback->Play();
}

void TriggerBurst::Register(engine::ComponentRegistry& registry) {
  registry.Register<TriggerBurst>("TriggerBurst")
      .Field("feedback", &TriggerBurst::feedback)
      .Field("distance", &TriggerBurst::distance).Range(0.01, 1000);
}
