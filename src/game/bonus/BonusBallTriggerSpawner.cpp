/*
 * Runs a repeating timer with a random length and makes one trigger each time it runs out. OnFrame
 * adds up the time, and once it passes randomTime it resets the counter, draws the next wait and
 * calls SpawnBonus. SpawnBonus can also be called on its own, which leaves the timer as it is.
 */
#include "game/bonus/BonusBallTriggerSpawner.h"

#include "platform/assets/Template.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

// Needed before the first OnFrame: randomTime starts at 0, which would let a trigger drop almost
// at once.
void BonusBallTriggerSpawner::OnBeforeFirstFrame() { DrawRandomTime(); }

void BonusBallTriggerSpawner::OnFrame() {
  timeCounter += engine::Time::Delta();
  if (timeCounter <= randomTime) return;
  // Reset before the spawn, so that a missing template logs one error per wait rather than one per
  // frame. The counter is also a registered field: if it starts at 140 and the draw is 160, the
  // first trigger comes after about 20 s.
  timeCounter = 0;
  DrawRandomTime();
  SpawnBonus();
}

void BonusBallTriggerSpawner::SpawnBonus() {
  if (!bonusTrigger) {
    engine::Log::Error("BonusBallTriggerSpawner on '" + gameObject().Name() +
                       "': bonusTrigger is not set, no trigger is made");
    return;
  }
  engine::GameObject& trigger = bonusTrigger->Instantiate(gameObject());
  trigger.transform().SetLocalRotation(engine::Quaternion::Identity());
  // With no places, or when an empty one is picked, the trigger still exists and keeps the
  // position its template gave it.
  if (transforms.empty()) return;
  const auto& place = transforms[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(transforms.size())))];
  if (!place) return;
  trigger.transform().SetLocalPosition(place->transform().LocalPosition());
  // A UI object's place on screen is its anchored position; copy that too when both are UI.
  auto* from = place->GetComponent<engine::RectTransform>();
  auto* to = trigger.GetComponent<engine::RectTransform>();
  if (from && to) to->SetAnchoredPosition(from->AnchoredPosition());
}

// Drawn anew for each wait, so the gaps between triggers vary within the two limits.
void BonusBallTriggerSpawner::DrawRandomTime() {
  randomTime = engine::Random::Range(minTimeBetweenSpawns, maxTimeBetweemSpawns);
}

void BonusBallTriggerSpawner::Register(engine::ComponentRegistry& registry) {
  registry.Register<BonusBallTriggerSpawner>("BonusBallTriggerSpawner")
      .Field("bonusTrigger", &BonusBallTriggerSpawner::bonusTrigger)
      .Field("minTimeBetweenSpawns", &BonusBallTriggerSpawner::minTimeBetweenSpawns).Range(0.1, 1e5)
      .Field("maxTimeBetweemSpawns", &BonusBallTriggerSpawner::maxTimeBetweemSpawns).Range(0.1, 1e5)
      .Field("timeCounter", &BonusBallTriggerSpawner::timeCounter).Range(0, 1e5)
      .Field("transforms", &BonusBallTriggerSpawner::transforms)
      .Operation("SpawnBonus", &BonusBallTriggerSpawner::SpawnBonus);
}
