#include "game/GameRegistration.h"
#include "game/bonus/BonusBallTrigger.h"
#include "game/bonus/BonusBallTriggerSpawner.h"
#include "game/bonus/BonusStartCue.h"
#include "game/bonus/BonusTimeManager.h"
#include "game/bonus/BonusTriggeredTimerUI.h"
#include "game/bonus/CatcherBonusPoint.h"
#include "game/bonus/CountDowner.h"
#include "game/bonus/TriggerBurst.h"
#include "platform/registry/ComponentRegistry.h"

// Bonus scheduling and the running-bonus panel. The BonusTypes enum is registered with the
// board-play family (the catchers hold it), which must come first.
void RegisterBonusComponents(engine::ComponentRegistry& registry) {
  BonusTimeManager::TypeTimer::Register(registry);
  CatcherBonusPoint::Register(registry);
  BonusTimeManager::Register(registry);
  BonusTriggeredTimerUI::Register(registry);
  CountDowner::Register(registry);
  BonusBallTrigger::Register(registry);
  BonusBallTriggerSpawner::Register(registry);
  TriggerBurst::Register(registry);
  BonusStartCue::Register(registry);
}
