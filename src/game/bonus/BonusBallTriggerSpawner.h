#pragma once

#include <vector>

#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

// Drops a bonus-ball trigger every 150 to 200 s (by default) at one of its authored places.
// Sits on a UI object; the triggers it makes are its children and belong to the scene (each
// destroys itself). The places are UI objects of which only the local position is read.
class BonusBallTriggerSpawner : public engine::Component {
 public:
  static constexpr float kDefaultMinTimeBetweenSpawns = 150;
  static constexpr float kDefaultMaxTimeBetweenSpawns = 200;

  // One trigger, as a child of this object at a randomly chosen place.
  void SpawnBonus();

  float TimeCounter() const { return timeCounter; }
  float RandomTime() const { return randomTime; }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void DrawRandomTime();

  engine::TemplateRef bonusTrigger;
  float minTimeBetweenSpawns = kDefaultMinTimeBetweenSpawns;
  float maxTimeBetweemSpawns = kDefaultMaxTimeBetweenSpawns;
  float timeCounter = 0;
  float randomTime = 0;
  std::vector<engine::Ref<engine::GameObject>> transforms;
};
