#include "game/bonus/BonusTimeManager.h"

#include <cmath>
#include <sstream>
#include <string>

#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/BonusTriggeredTimerUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace {

std::string SecondsText(float seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

void BonusTimeManager::OnBeforeFirstFrame() {
  GiveEveryKindADuration();
  if (auto hub = NoTemplateActionManager::Instance())
    hub->BonusStarted.Add(this, &BonusTimeManager::StartTimer);
  else
    engine::Log::Warning("BonusTimeManager on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: no bonus is timed");
}

// A kind without a duration above 0 would start a bonus that never ends (the Board button then
// stays locked for the rest of the run) or ends at once with a fill divided by 0. The design
// data is named in an error, and the kind runs for the default instead.
void BonusTimeManager::GiveEveryKindADuration() {
  const std::string where = "BonusTimeManager on '" + gameObject().Name() + "': ";
  const std::string fallback = "; it runs for " + SecondsText(kDefaultSeconds) + " s";
  for (BonusTypes kind : kBonusKinds) {
    const std::string name(NameOf(kind));
    bool given = false;
    for (TypeTimer& entry : bonusTimes) {
      if (entry.type != kind) continue;
      given = true;
      if (std::isfinite(entry.timer) && entry.timer > 0) continue;
      engine::Log::Error(where + "the duration of " + name + " in bonusTimes is " + SecondsText(entry.timer) +
                         " s, and must be above 0" + fallback);
      entry.timer = kDefaultSeconds;
    }
    if (given) continue;
    engine::Log::Error(where + "bonusTimes gives no duration for " + name + fallback);
    bonusTimes.push_back({kind, kDefaultSeconds});
  }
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
