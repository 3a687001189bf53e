/*
 * Moves the trigger down each frame and ends it in one of two ways: its lifetime runs out, or a
 * tap raises the hub's action first. Both ways check the destroy mark, so whichever comes first
 * wins and the other does nothing.
 */
#include "game/bonus/BonusBallTrigger.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

void BonusBallTrigger::OnFrame() {
  const float delta = engine::Time::Delta();
  timeCounter += delta;
  if (timeCounter > lifeTime && !gameObject().IsMarkedForDestroy()) scene().Destroy(gameObject());
  // Scaling by the frame time keeps the speed independent of the frame rate: at the default 200, a
  // frame of 0.02 s moves it 4 units.
  Fall(FallSpeed * delta);
}

// A UI trigger falls in canvas units through its anchored position (its rectangle ignores the
// transform's position); a trigger without a RectTransform falls in world units.
void BonusBallTrigger::Fall(float distance) {
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition(rect->AnchoredPosition() - engine::Vector2{0, distance});
    return;
  }
  transform().Translate(engine::Vector3{0, -1, 0} * distance);
}

void BonusBallTrigger::TriggerBOnus() {
  if (gameObject().IsMarkedForDestroy()) return;
  // Without a hub the tap raises nothing, but the trigger still goes away.
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusBallTriggered.Raise();
  scene().Destroy(gameObject());
}

void BonusBallTrigger::Register(engine::ComponentRegistry& registry) {
  registry.Register<BonusBallTrigger>("BonusBallTrigger")
      .Field("FallSpeed", &BonusBallTrigger::FallSpeed).Range(0, 1e4)
      .Field("lifeTime", &BonusBallTrigger::lifeTime).Range(0.1, 3600)
      .Operation("TriggerBOnus", &BonusBallTrigger::TriggerBOnus);
}
