#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/bonus/BonusTypes.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}
class BallTriggerCounter;
class BoardLevelController;
class NoTemplateActionManager;

// What happened during a run, counted from the outside: the play record subscribes to the
// hub's actions and puts a BallTriggerCounter on every catcher and return route of each board
// that is put in place, so the game's own components are left exactly as they are.
//
// It lives outside the scene (the session owns it) so that its counts outlast the scene; its
// hub handlers die with the hub.
class PlayRecord {
 public:
  // One catcher of the board on show, as the summary lists them: left to right.
  struct CatcherTally {
    std::string name;
    float x = 0;
    std::uint64_t balls = 0;
    std::uint64_t bonusBalls = 0;
  };

  // Starts listening to a freshly built main scene (before its first frame).
  void Attach(NoTemplateActionManager& hub, BoardLevelController& boards);

  // Normal balls taken from the supply (the start-up announcement of the count is not a drop).
  std::uint64_t Dropped() const { return dropped_; }
  // Times the supply rose (a returned ball, or a ball upgrade).
  std::uint64_t Regained() const { return regained_; }
  // Normal balls that fell into a return route, on every board so far.
  std::uint64_t Returned() const;
  // Bonus balls that fell into a return route (and vanished there).
  std::uint64_t BonusBallsReturned() const;
  // Balls of both kinds that fell through a catcher, on every board so far.
  std::uint64_t Catches() const;
  std::uint64_t MoneyGains() const { return moneyGains_; }
  // What the wallet took in and paid out since the scene was built, from the balances the hub
  // announced: a gain is the rise a money-gained notification follows, spending every fall.
  double MoneyEarned() const { return earned_; }
  double MoneySpent() const { return spent_; }
  std::uint64_t BoardsPutInPlace() const { return boardsPutInPlace_; }
  // Timed bonuses that started (a ball fell into an offered catcher), of one kind.
  std::uint64_t BonusesStarted(BonusTypes type) const { return bonusesStarted_[static_cast<std::size_t>(type)]; }
  // Bonus-ball showers: taps that reached a bonus-ball trigger.
  std::uint64_t Showers() const { return showers_; }
  // The catchers of the board on show, sorted by x.
  std::vector<CatcherTally> CurrentCatchers() const;

 private:
  void OnBallDropped(int count);
  void OnMoneyChanged(float balance);
  void OnBoardUpdated();
  // Moves the counts of the board being replaced into the totals and drops its counters.
  void Retire();
  void Watch(std::vector<engine::Ref<BallTriggerCounter>>& into, engine::GameObject& object);

  engine::Ref<BoardLevelController> boards_;
  std::vector<engine::Ref<BallTriggerCounter>> catchers_;
  std::vector<engine::Ref<BallTriggerCounter>> routes_;
  bool countAnnounced_ = false;
  std::uint64_t dropped_ = 0;
  std::uint64_t regained_ = 0;
  std::uint64_t moneyGains_ = 0;
  float balance_ = 0;      // the last balance announced
  float lastChange_ = 0;   // what the last announcement changed it by
  double earned_ = 0;
  double spent_ = 0;
  std::uint64_t boardsPutInPlace_ = 0;
  std::array<std::uint64_t, 2> bonusesStarted_{};  // indexed by BonusTypes
  std::uint64_t showers_ = 0;
  std::uint64_t earlierCatches_ = 0;
  std::uint64_t earlierReturns_ = 0;
  std::uint64_t earlierBonusReturns_ = 0;
};
