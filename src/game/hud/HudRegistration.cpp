/*
 * Passes the caller's registry to the static Register of seven HUD components, each of which
 * enters its own name and exposed members; nothing is kept here.
 */
#include "game/GameRegistration.h"
#include "game/hud/BallCountText.h"
#include "game/hud/BallSupplyText.h"
#include "game/hud/EmptySupplyCue.h"
#include "game/hud/NewMoneyText.h"
#include "game/hud/SoundToggle.h"
#include "game/hud/TransformPuncher.h"
#include "game/hud/TutorialScript.h"

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  BallCountText::Register(registry);
  BallSupplyText::Register(registry);
  EmptySupplyCue::Register(registry);
  NewMoneyText::Register(registry);
  SoundToggle::Register(registry);
  TransformPuncher::Register(registry);
  TutorialScript::Register(registry);
}
