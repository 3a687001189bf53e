#pragma once

#include <string>
#include <vector>

#include "game/board/BallCatcher.h"
#include "game/board/BoardLevelBench.h"
#include "platform/core/GameObject.h"

class CatcherBonusPoint;
class BonusTimeManager;
class CountDowner;

namespace bonus_test {

// The board side of the main scene (BoardLevelBench: hub, board controller with the board
// switcher, boards of two catchers at x = -1 and 1) plus the bonus pieces as a scene authors
// them:
//  - "BonusRoot" carrying CatcherBonusPoint (waits of 30 to 40 s), parent of the controller;
//  - "BonusTimer" carrying BonusTimeManager (DoublePoint 20 s, FreeBalls 10 s) and
//    BonusTriggeredTimerUI, whose panel "Panel" (inactive, scale 0) holds CountDowner with
//    its fill image "Fill" and its label "Label".
// Every bonus action is written to `heard` as "Name(kind)@frame" (declared first: it outlives
// the world).
struct BonusBench {
  explicit BonusBench(int boardCount = 3, const std::string& bonusTimes = kDefaultBonusTimes);

  static constexpr const char* kDefaultBonusTimes =
      R"([{"type": "DoublePoint", "timer": 20}, {"type": "FreeBalls", "timer": 10}])";

  engine::Engine& engine() { return bench.w.world.engine(); }
  void Step(int frames = 1) { bench.w.world.Step(frames); }
  CatcherBonusPoint& offers() const;
  BonusTimeManager& timer() const;
  CountDowner& countDowner() const;
  engine::GameObject& panel() const { return *panelObject; }
  // The catchers of the board on show, left to right.
  std::vector<BallCatcher*> Catchers() const;
  // The catcher that carries the offer; fails the test (throws) unless exactly one does.
  BallCatcher& OfferedCatcher() const;
  // Hands the catcher a ball tagged "Ball" falling through it.
  void DropBallInto(BallCatcher& catcher);
  std::vector<std::string> Heard(const std::string& action) const;

  std::vector<std::string> heard;
  routes_test::BoardLevelBench bench;
  engine::GameObject* root = nullptr;
  engine::GameObject* timerObject = nullptr;
  engine::GameObject* panelObject = nullptr;
  engine::GameObject* ballStandIn = nullptr;
};

}  // namespace bonus_test
