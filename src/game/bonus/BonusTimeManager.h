#pragma once

#include <vector>

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Times a running timed bonus: it starts on the hub's BonusStarted, shows the running-bonus
// panel (BonusTriggeredTimerUI on this object or an active child) and raises the hub's
// BonusEnded in the first frame past the kind's configured duration.
class BonusTimeManager : public engine::Component {
 public:
  // The configured duration of one bonus kind.
  struct TypeTimer {
    BonusTypes type = BonusTypes::DoublePoint;
    float timer = 0;  // seconds; above 0 (the panel's fill divides by it)
    static void Register(engine::ComponentRegistry& registry);
  };

  // How long a kind runs when the design data gives it no duration above 0.
  static constexpr float kDefaultSeconds = 20;

  // The hub's BonusStarted. Every kind has a duration by then: one missing, or not above 0, is
  // named in an error before the first frame and set to kDefaultSeconds.
  void StartTimer(BonusTypes typeToStart);
  // The duration of the first entry of that kind; 0 when there is none.
  float ReturnCurrentTime(BonusTypes typeToStart) const;

  bool IsCurrentOnBonusTime() const { return isCurrentOnBonusTime; }
  float TimeCounter() const { return timeCounter; }
  float TimeToBeat() const { return timeToBeat; }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void GiveEveryKindADuration();

  std::vector<TypeTimer> bonusTimes;
  float timeCounter = 0;
  float timeToBeat = 0;
  bool isCurrentOnBonusTime = false;
};
