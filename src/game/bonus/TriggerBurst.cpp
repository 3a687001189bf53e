/*
 * Answers each BonusBallTriggered of the hub by moving this object under the clicking finger and
 * playing the feedback, from the first frame until destruction.
 */
#include "game/bonus/TriggerBurst.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/input/Finger.h"
#include "platform/ui/ButtonPresser.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Camera.h"

void TriggerBurst::OnBeforeFirstFrame() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusBallTriggered.Add(this, &TriggerBurst::Burst);
}

void TriggerBurst::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusBallTriggered.Remove(this, &TriggerBurst::Burst);
}

void TriggerBurst::Burst() {
  // Counted before the checks, so the total includes bursts without a camera, finger or feedback
  // player.
  ++bursts_;
  // The finger that let go on the trigger: others may come off elsewhere in the same frame.
  const engine::Finger* finger = engine::Engine::Current()->buttonPresser().ClickingFinger();
  if (engine::Camera* camera = engine::Camera::Main(); camera && finger) {
    const engine::Vector2 at = finger->screenPosition;
    // The third component is the depth ahead of the camera, which turns the flat screen point into
    // one world position.
    transform().SetPosition(camera->ScreenToWorldPoint({at.x, at.y, distance}));
  }
  // Played after the move, so the effect starts at the new position.
  if (feedback) feedback->Play();
}

void TriggerBurst::Register(engine::ComponentRegistry& registry) {
  registry.Register<TriggerBurst>("TriggerBurst")
      .Field("feedback", &TriggerBurst::feedback)
      .Field("distance", &TriggerBurst::distance).Range(0.01, 1000);
}
