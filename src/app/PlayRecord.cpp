/*
 * Tallies a run from the hub's events and from counters placed on the board on show. Attach hooks
 * up the handlers, and from then on each board update folds the old board's counters into the
 * earlier totals before new counters go onto the new board. The totals read from outside are
 * therefore the earlier sums plus the live counters. The handlers capture this object by address,
 * so it must not move or be destroyed while the hub can still raise events.
 */
#include "app/PlayRecord.h"

#include <algorithm>

#include "app/BallTriggerCounter.h"
#include "game/board/BallCatcher.h"
#include "game/board/BallRoute.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/core/GameObject.h"

void PlayRecord::Attach(NoTemplateActionManager& hub, BoardLevelController& boards) {
  boards_ = &boards;
  // The first change is measured from this balance; starting from 0 would turn a wallet that
  // already holds 500 into a rise of 500.
  balance_ = hub.newMoney();
  hub.OnBallDropped.Add([this](int count) { OnBallDropped(count); });
  hub.OnBallRegained.Add([this](int) { ++regained_; });
  // The hub announces every new balance, and after a gain also says it was one: the gain is
  // the change the announcement just before it made.
  hub.MoneyChanged.Add([this](float balance) { OnMoneyChanged(balance); });
  // A gain that left the balance where it was still counts as a gain, but adds nothing to the
  // earned sum.
  hub.MoneyGained.Add([this](float) {
    ++moneyGains_;
    if (lastChange_ > 0) earned_ += lastChange_;
  });
  hub.BoardUpdated.Add([this] { OnBoardUpdated(); });
  hub.BonusStarted.Add([this](BonusTypes type) { ++bonusesStarted_[static_cast<std::size_t>(type)]; });
  hub.BonusBallTriggered.Add([this] { ++showers_; });
}

void PlayRecord::OnBallDropped(int) {
  // The first raise is the supply announcing its starting count at the end of the first frame.
  if (!countAnnounced_) {
    countAnnounced_ = true;
    return;
  }
  ++dropped_;
}

void PlayRecord::OnMoneyChanged(float balance) {
  lastChange_ = balance - balance_;
  balance_ = balance;
  // A fall from 130 to 80 gives a change of -50, so subtracting it raises the spent sum by 50.
  if (lastChange_ < 0) spent_ -= lastChange_;
}

void PlayRecord::OnBoardUpdated() {
  // Has to run before the new counters are added, because it empties both lists.
  Retire();
  ++boardsPutInPlace_;
  engine::GameObject* board = boards_ ? boards_->CurrentlyActiveBoard() : nullptr;
  if (!board) return;
  for (BallCatcher* catcher : board->GetComponentsInChildren<BallCatcher>()) Watch(catchers_, catcher->gameObject());
  for (BallRoute* route : board->GetComponentsInChildren<BallRoute>()) Watch(routes_, route->gameObject());
}

void PlayRecord::Watch(std::vector<engine::Ref<BallTriggerCounter>>& into, engine::GameObject& object) {
  into.emplace_back(object.AddComponent<BallTriggerCounter>());
}

void PlayRecord::Retire() {
  for (const auto& counter : catchers_)
    if (counter) earlierCatches_ += counter->Total();
  for (const auto& counter : routes_)
    if (counter) {
      earlierReturns_ += counter->Balls();
      earlierBonusReturns_ += counter->BonusBalls();
    }
  // Once folded into the totals the counters must leave the lists, or the getters would count them
  // twice.
  catchers_.clear();
  routes_.clear();
}

std::uint64_t PlayRecord::Returned() const {
  std::uint64_t total = earlierReturns_;
  for (const auto& counter : routes_)
    if (counter) total += counter->Balls();
  return total;
}

std::uint64_t PlayRecord::BonusBallsReturned() const {
  std::uint64_t total = earlierBonusReturns_;
  for (const auto& counter : routes_)
    if (counter) total += counter->BonusBalls();
  return total;
}

std::uint64_t PlayRecord::Catches() const {
  std::uint64_t total = earlierCatches_;
  for (const auto& counter : catchers_)
    if (counter) total += counter->Total();
  return total;
}

std::vector<PlayRecord::CatcherTally> PlayRecord::CurrentCatchers() const {
  std::vector<CatcherTally> tallies;
  for (const auto& counter : catchers_) {
    if (!counter) continue;
    const engine::GameObject& object = counter->gameObject();
    tallies.push_back({object.Name(), object.transform().Position().x, counter->Balls(), counter->BonusBalls()});
  }
  // Catchers with the same x keep the order in which the board listed them.
  std::stable_sort(tallies.begin(), tallies.end(),
                   [](const CatcherTally& a, const CatcherTally& b) { return a.x < b.x; });
  return tallies;
}
