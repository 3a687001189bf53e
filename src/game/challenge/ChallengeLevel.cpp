/*
 * Registers a level's ball count and money goal as fields, both with ranges that start at 1.
 */
#include "game/challenge/ChallengeLevel.h"

#include "platform/registry/ComponentRegistry.h"

void ChallengeLevel::Register(engine::ComponentRegistry& registry) {
  registry.Register<ChallengeLevel>("ChallengeLevel")
      .Field("balls", &ChallengeLevel::balls).Range(1, 1000)
      .Field("moneyGoal", &ChallengeLevel::moneyGoal).Range(1, 1000000);
}
