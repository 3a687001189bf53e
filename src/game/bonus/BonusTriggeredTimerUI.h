#pragma once

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace engine {
class ComponentRegistry;
}
class CountDowner;

// Shows and hides the running-bonus panel: BonusTimeManager calls BonusStarted directly, the
// end comes from the hub. The panel object belongs to the HUD; this only grows, shrinks and
// (de)activates it.
class BonusTriggeredTimerUI : public engine::Component {
 public:
  static constexpr float kScaleSeconds = 0.2f;

  // Activates the panel, grows it to scale 1 and starts its label and fill.
  void BonusStarted(float totalTime, BonusTypes type);
  // The hub's BonusEnded: shrinks the panel to scale 0, then deactivates it.
  void BonusEnded();

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::GameObject> objToOpen;
  engine::Ref<CountDowner> _countDowner;
  // The panel's grow or shrink in progress. A new one replaces it, so the shrink of a bonus
  // that has just ended cannot hide the panel of one that starts before it is over.
  engine::TweenHandle scaling_;
};
