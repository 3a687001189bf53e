#include "game/GameRegistration.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // Enums and records first: the components' fields refer to them.
  RegisterEconomyComponents(registry);
  RegisterBoardPlayComponents(registry);
  RegisterRoutesAndBoardsComponents(registry);
  RegisterBonusComponents(registry);  // after board play, which registers BonusTypes
  RegisterHudComponents(registry);
  RegisterChallengeComponents(registry);
}
