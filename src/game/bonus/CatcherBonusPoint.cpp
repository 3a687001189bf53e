/*
 * Makes bonus offers by two routes. Frames add up a wait, and when it reaches the drawn length an
 * offer is made; a board update rebuilds the sorted catcher list and offers at once. Only
 * GetAllCatchersAndSortThem fills that list, so until it has run a timed offer finds no candidate.
 * A successful offer sets the flag that stops the wait, and BonusEnded clears it.
 */
#include "game/bonus/CatcherBonusPoint.h"

#include <algorithm>

#include "game/board/BallCatcher.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"

void CatcherBonusPoint::OnBeforeFirstFrame() {
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->BonusEnded.Add(this, &CatcherBonusPoint::BonusEnded);
    hub->BoardUpdated.Add(this, &CatcherBonusPoint::GetAllCatchersAndSortThem);
  } else {
    engine::Log::Warning("CatcherBonusPoint on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: board changes make no offer");
  }
  DrawRandomTime();
}

void CatcherBonusPoint::OnFrame() {
  if (isAnyCatcherUpgraded) return;
  countTimer += engine::Time::Delta();
  // With a randomTime of 5, a count of 4.99 that gains 0.02 fires in this frame.
  if (countTimer < randomTime) return;
  // Redrawn and reset whether or not the offer succeeds, so an empty board waits a full period
  // again instead of retrying every frame.
  DrawRandomTime();
  countTimer = 0;
  CreateUpgradedCatcher();
}

void CatcherBonusPoint::GetAllCatchersAndSortThem() {
  ballCatchers.clear();
  for (BallCatcher* catcher : gameObject().GetComponentsInChildren<BallCatcher>())
    if (catcher->IsActiveAndEnabled()) ballCatchers.emplace_back(catcher);
  // Stable, so catchers at the same x keep their scene order.
  std::stable_sort(ballCatchers.begin(), ballCatchers.end(),
                   [](const engine::Ref<BallCatcher>& a, const engine::Ref<BallCatcher>& b) {
                     return a->transform().Position().x < b->transform().Position().x;
                   });
  // The flag is not consulted here: a board change makes an offer even while an earlier one is
  // pending.
  CreateUpgradedCatcher();
}

void CatcherBonusPoint::CreateUpgradedCatcher() {
  // Catchers of a board that has since been destroyed read absent; they are no candidates.
  std::erase_if(ballCatchers, [](const engine::Ref<BallCatcher>& c) { return !c; });
  if (ballCatchers.empty()) return;
  // With a single catcher both entries are the same one.
  const engine::Ref<BallCatcher> candidates[2] = {ballCatchers.front(), ballCatchers.back()};
  BallCatcher& chosen = *candidates[engine::Random::Range(0, 2)];
  // The draw is 0 or 1, like the array index above, and the cast relies on the kinds having
  // exactly those numbers; a third kind needs a wider range.
  const auto kind = static_cast<BonusTypes>(engine::Random::Range(0, 2));
  chosen.AddBonus(kind);
  isAnyCatcherUpgraded = true;
}

void CatcherBonusPoint::BonusEnded() { isAnyCatcherUpgraded = false; }

void CatcherBonusPoint::DrawRandomTime() { randomTime = engine::Random::Range(minTime, maxTime); }

void CatcherBonusPoint::Register(engine::ComponentRegistry& registry) {
  registry.Register<CatcherBonusPoint>("CatcherBonusPoint")
      .Field("minTime", &CatcherBonusPoint::minTime).Range(0.1, 1e5)
      .Field("maxTime", &CatcherBonusPoint::maxTime).Range(0.1, 1e5)
      .Operation("GetAllCatchersAndSortThem", &CatcherBonusPoint::GetAllCatchersAndSortThem)
      .Operation("CreateUpgradedCatcher", &CatcherBonusPoint::CreateUpgradedCatcher)
      .Operation("BonusEnded", &CatcherBonusPoint::BonusEnded);
}
