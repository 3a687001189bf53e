/*
 * Registers the challenge components with the given registry: the level's rules, the catcher and
 * the session.
 */
#include "game/GameRegistration.h"
#include "game/challenge/ChallengeCatcher.h"
#include "game/challenge/ChallengeLevel.h"
#include "game/challenge/ChallengeSession.h"

void RegisterChallengeComponents(engine::ComponentRegistry& registry) {
  ChallengeLevel::Register(registry);
  ChallengeCatcher::Register(registry);
  ChallengeSession::Register(registry);
}
