#pragma once

#include <vector>

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}
class BallCatcher;

// Paces the timed-bonus offers: after a random wait, and at once on every board change, it puts
// a bonus of a random kind on the leftmost or the rightmost catcher of the board on show. It sits
// on the board controller (or above it) so that the catchers of the board on show are among its
// children. The wait is paused from the offer until the hub's BonusEnded. The catchers belong
// to their board; this only points at them.
class CatcherBonusPoint : public engine::Component {
 public:
  // The hub's BoardUpdated: the active catchers under this object, left to right, then an offer.
  void GetAllCatchersAndSortThem();
  // One offer on an outer catcher; nothing when there is no catcher.
  void CreateUpgradedCatcher();
  // The hub's BonusEnded: the wait for the next offer resumes.
  void BonusEnded();

  bool IsAnyCatcherUpgraded() const { return isAnyCatcherUpgraded; }
  float CountTimer() const { return countTimer; }
  float RandomTime() const { return randomTime; }
  const std::vector<engine::Ref<BallCatcher>>& BallCatchers() const { return ballCatchers; }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void DrawRandomTime();

  std::vector<engine::Ref<BallCatcher>> ballCatchers;
  float minTime = 0;
  float maxTime = 0;
  bool isAnyCatcherUpgraded = false;
  float countTimer = 0;
  float randomTime = 0;
};
