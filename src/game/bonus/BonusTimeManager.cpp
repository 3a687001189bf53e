#include "game/bonus/BonusTimeManager.h"

#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/BonusTriggeredTimerUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

void BonusTimeManager::OnBeforeFirstFrame() {
  if (auto hub = NoTemplateActionManager::Instance())
    hub->BonusStarted.Add(this, &BonusTimeManager::StartTimer);
  else
    engine::Log::Warning("BonusTimeManager on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: no bonus is timed");
}

void BonusTimeManager::StartTimer(BonusTypes typeToStart) {
  // timeCounter is 0 here: it is reset whenever a bonus ends, and bonuses never overlap.
  for (const TypeTimer& entry : bonusTimes) {
    if (entry.type != typeToStart) continue;
    isCurrentOnBonusTime = true;
    timeToBeat = entry.timer;
    if (auto* panel = gameObject().GetComponentInChildren<BonusTriggeredTimerUI>())
      panel->BonusStarted(timeToBeat, typeToStart);
  }
}

float BonusTimeManager::ReturnCurrentTime(BonusTypes typeToStart) const {
  for (const TypeTimer& entry : bonusTimes)
    if (entry.type == typeToStart) return entry.timer;
  return 0;
}

void BonusTimeManager::OnFrame() {
  if (!isCurrentOnBonusTime) return;
  timeCounter += engine::Time::Delta();
  if (timeCounter <= timeToBeat) return;
  timeCounter = 0;
  isCurrentOnBonusTime = false;
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusEnded.Raise();
}

void BonusTimeManager::TypeTimer::Register(engine::ComponentRegistry& registry) {
  // A record inside a component's field, never a settings asset of its own, so its field may be
  // called "type" (a settings file reserves that key).
  registry.RegisterSceneRecord<TypeTimer>("TypeTimer")
      .Field("type", &TypeTimer::type)
      .Field("timer", &TypeTimer::timer).Range(0.1, 3600);
}

void BonusTimeManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<BonusTimeManager>("BonusTimeManager")
      .Field("bonusTimes", &BonusTimeManager::bonusTimes);
}
