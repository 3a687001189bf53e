#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/board/BallCatcher.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/BonusBench.h"
#include "game/bonus/BonusTimeManager.h"
#include "game/bonus/BonusTriggeredTimerUI.h"
#include "game/bonus/CatcherBonusPoint.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/prefs/Prefs.h"
#include "support/LogCapture.h"

using bonus_test::BonusBench;
using engine::GameObject;

namespace {

constexpr float kQuarter = 0.25f;  // a frame whose sums stay exact, for "past, not equal" checks

void QuarterFrames(BonusBench& b, int count) {
  for (int i = 0; i < count; ++i) b.engine().Frame(kQuarter);
}

// Runs a started bonus to its end (the kind's duration is at most 20 s).
void RunBonusToItsEnd(BonusBench& b) {
  const std::size_t endsBefore = b.Heard("BonusEnded").size();
  for (int i = 0; i < 100 && b.Heard("BonusEnded").size() == endsBefore; ++i) b.engine().Frame(kQuarter);
  ASSERT_EQ(b.Heard("BonusEnded").size(), endsBefore + 1) << "the bonus never ended";
}

TEST(BonusOffer, TheFirstBoardBringsAnOfferAtOnceAndTheNextBallIntoItStartsTheBonus) {
  BonusBench b;
  b.Step(1);  // the switcher shows the stored board at the end of the first frame
  ASSERT_TRUE(b.offers().IsAnyCatcherUpgraded());
  b.Step(1);  // the new board's catchers find the hub before their first frame
  BallCatcher* offered = nullptr;
  ASSERT_NO_THROW(offered = &b.OfferedCatcher());
  const float moneyBefore = b.bench.hub().newMoney();

  b.DropBallInto(*offered);
  const std::string frame = "@" + std::to_string(engine::Time::FrameCount());
  EXPECT_EQ(b.Heard("BonusStarted"),
            (std::vector<std::string>{"BonusStarted(" + std::to_string(static_cast<int>(offered->currentBonusType)) +
                                      ")" + frame}))
      << "the bonus starts in the frame the ball lands, with the offered kind";
  EXPECT_EQ(b.bench.hub().newMoney(), moneyBefore) << "the ball that takes the bonus pays nothing";
  EXPECT_FALSE(offered->doesHaveUpgrade);
  EXPECT_TRUE(b.timer().IsCurrentOnBonusTime());
  EXPECT_TRUE(b.offers().IsAnyCatcherUpgraded()) << "no new offer while the bonus runs";

  b.DropBallInto(*offered);
  EXPECT_EQ(b.bench.hub().newMoney(), moneyBefore + offered->CurrentMoneyAmount())
      << "the next ball pays the catcher's (possibly doubled) value";
  EXPECT_EQ(b.Heard("BonusStarted").size(), 1u);
}

// Offers made straight from a set of catchers under the bonus point, many times over.
struct LayoutCase {
  const char* what;
  std::vector<std::pair<float, bool>> catchers;  // x and whether active, in scene order
  std::set<float> expectedOffered;               // the x of every catcher that may get one
};

class OfferLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(OfferLayout, OnlyTheOutermostActiveCatchersGetOffersOfBothKinds) {
  const LayoutCase& c = GetParam();
  BonusBench b(1);
  b.Step(1);
  GameObject& board = b.bench.board();
  // Replace the authored catchers with the case's own.
  for (BallCatcher* authored : board.GetComponentsInChildren<BallCatcher>())
    b.bench.w.world.scene().DestroyImmediate(authored->gameObject());
  b.bench.w.WriteTemplate("LooseCatcher", R"({"objects": [{"name": "Catcher", "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.5]}, {"type": "BallCatcher"}]}]})");
  for (const auto& [x, active] : c.catchers) {
    GameObject& catcher = b.bench.w.Build("LooseCatcher", &board);
    catcher.transform().SetPosition({x, 0, 0});
    catcher.SetActive(active);
  }
  b.Step(1);

  std::set<float> offeredAt;
  std::set<BonusTypes> kinds;
  for (int round = 0; round < 64; ++round) {
    b.bench.hub().BoardUpdated.Raise();
    for (BallCatcher* catcher : board.GetComponentsInChildren<BallCatcher>(true)) {
      if (!catcher->doesHaveUpgrade) continue;
      offeredAt.insert(catcher->transform().Position().x);
      kinds.insert(catcher->currentBonusType);
      catcher->BonusTaken();
    }
    b.offers().BonusEnded();
  }
  EXPECT_EQ(offeredAt, c.expectedOffered);
  if (!c.expectedOffered.empty()) {
    EXPECT_EQ(kinds, (std::set<BonusTypes>{BonusTypes::DoublePoint, BonusTypes::FreeBalls}));
  } else {
    EXPECT_FALSE(b.offers().IsAnyCatcherUpgraded());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OfferLayout,
    testing::Values(LayoutCase{"one catcher gets every offer", {{0, true}}, {0}},
                    LayoutCase{"three catchers authored out of order", {{2, true}, {-2, true}, {0, true}}, {-2, 2}},
                    LayoutCase{"an inactive catcher is no candidate", {{-5, false}, {-2, true}, {0, true}, {2, true}}, {-2, 2}},
                    LayoutCase{"no active catcher, no offer", {{1, false}}, {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return "Case" + std::to_string(info.index); });

// BonusEnded comes in the first frame whose elapsed bonus time exceeds the kind's duration, not
// in the frame where it equals it; a kind without a duration never starts.
struct DurationCase {
  BonusTypes kind;
  int framesToReachDuration;  // quarter-second frames; -1 for a kind that does not start
};

class BonusDuration : public testing::TestWithParam<DurationCase> {};

TEST_P(BonusDuration, EndsInTheFirstFramePastTheDuration) {
  const DurationCase& c = GetParam();
  BonusBench b(1, R"([{"type": "DoublePoint", "timer": 2}, {"type": "FreeBalls", "timer": 1.5},
                      {"type": "DoublePoint", "timer": 99}])");
  b.Step(1);
  b.heard.clear();
  b.bench.hub().BonusStarted.Raise(c.kind);
  if (c.framesToReachDuration < 0) {
    EXPECT_FALSE(b.timer().IsCurrentOnBonusTime());
    return;
  }
  QuarterFrames(b, c.framesToReachDuration);
  EXPECT_TRUE(b.Heard("BonusEnded").empty()) << "elapsed equals the duration: still running";
  EXPECT_TRUE(b.timer().IsCurrentOnBonusTime());
  const std::uint64_t endFrame = engine::Time::FrameCount() + 1;
  QuarterFrames(b, 1);
  EXPECT_EQ(b.Heard("BonusEnded"), (std::vector<std::string>{"BonusEnded@" + std::to_string(endFrame)}));
  EXPECT_FALSE(b.timer().IsCurrentOnBonusTime());
  EXPECT_EQ(b.timer().TimeCounter(), 0.f);
  QuarterFrames(b, 20);
  EXPECT_EQ(b.Heard("BonusEnded").size(), 1u);
}

// Two DoublePoint entries: each sets the duration in turn, so the last one counts.
INSTANTIATE_TEST_SUITE_P(Kinds, BonusDuration,
                         testing::Values(DurationCase{BonusTypes::DoublePoint, 99 * 4},
                                         DurationCase{BonusTypes::FreeBalls, 6}));

// Design data that gives a kind no usable duration would start a bonus that never ends (and
// keeps the Board button locked for the rest of the run): each such kind is named in one error
// at start and runs for the default duration, while the kinds given a duration keep theirs.
TEST(BonusDuration, AKindWithoutAUsableDurationIsNamedAtStartAndRunsForTheDefault) {
  struct Case {
    std::string bonusTimes;
    BonusTypes kind;             // the kind started
    float otherKindsSeconds;     // the duration the other kind keeps
    std::vector<std::string> errors;
  };
  const std::string where = "BonusTimeManager on 'BonusTimer': ";
  const Case cases[] = {
      {R"([{"type": "DoublePoint", "timer": 2}])", BonusTypes::FreeBalls, 2,
       {where + "bonusTimes gives no duration for FreeBalls; it runs for 20 s"}},
      {"[]", BonusTypes::DoublePoint, 20,
       {where + "bonusTimes gives no duration for DoublePoint; it runs for 20 s",
        where + "bonusTimes gives no duration for FreeBalls; it runs for 20 s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonusTimes);
    BonusBench b(1, c.bonusTimes);
    b.Step(1);
    EXPECT_EQ(b.bench.w.world.log().Errors(), c.errors);
    const BonusTypes other = c.kind == BonusTypes::FreeBalls ? BonusTypes::DoublePoint : BonusTypes::FreeBalls;
    EXPECT_EQ(b.timer().ReturnCurrentTime(other), c.otherKindsSeconds);

    b.heard.clear();
    b.bench.hub().BonusStarted.Raise(c.kind);
    EXPECT_TRUE(b.timer().IsCurrentOnBonusTime());
    EXPECT_TRUE(b.panel().ActiveSelf()) << "the panel shows it";
    QuarterFrames(b, 20 * 4);
    EXPECT_TRUE(b.Heard("BonusEnded").empty()) << "20 s exactly: still running";
    QuarterFrames(b, 1);
    EXPECT_EQ(b.Heard("BonusEnded").size(), 1u) << "ends in the first frame past the default";
    EXPECT_FALSE(b.timer().IsCurrentOnBonusTime());
  }
}

// A duration of 0 s or less in a file never reaches the timer: the template is refused with
// the pointer of the value.
TEST(BonusDuration, ADurationOfZeroOrLessInAFileIsRefusedWithItsPointer) {
  for (const char* bonusTimes : {R"([{"type": "DoublePoint", "timer": 2}, {"type": "FreeBalls", "timer": 0}])",
                                 R"([{"type": "DoublePoint", "timer": -3}, {"type": "FreeBalls", "timer": 1.5}])"}) {
    SCOPED_TRACE(bonusTimes);
    try {
      BonusBench b(1, bonusTimes);
      ADD_FAILURE() << "the template loaded";
    } catch (const std::exception& refused) {
      EXPECT_NE(std::string(refused.what()).find("/bonusTimes/"), std::string::npos) << refused.what();
      EXPECT_NE(std::string(refused.what()).find("/timer: expected a number from 0.1 to 3600"), std::string::npos)
          << refused.what();
    }
  }
}

TEST(BonusOffer, AfterABonusTheNextOfferWaitsAFreshDrawCountedOnlyWhileNothingIsOffered) {
  BonusBench b(1);
  b.Step(2);
  const float countedBeforeTheBoard = b.offers().CountTimer();  // the first frame, before the offer
  QuarterFrames(b, 200);  // 50 s with the offer waiting: none of it counts
  EXPECT_EQ(b.offers().CountTimer(), countedBeforeTheBoard);
  b.DropBallInto(b.OfferedCatcher());
  RunBonusToItsEnd(b);
  ASSERT_FALSE(b.offers().IsAnyCatcherUpgraded());
  EXPECT_EQ(b.offers().CountTimer(), countedBeforeTheBoard) << "the running bonus did not count either";
  // That offer came from the board, so the wait goes on from the same draw and count.
  const float firstWait = b.offers().RandomTime();
  QuarterFrames(b, static_cast<int>(std::ceil((firstWait - countedBeforeTheBoard) / kQuarter)) - 1);
  EXPECT_FALSE(b.offers().IsAnyCatcherUpgraded());
  QuarterFrames(b, 1);
  ASSERT_TRUE(b.offers().IsAnyCatcherUpgraded()) << "the timer's offer";
  b.Step(1);
  b.DropBallInto(b.OfferedCatcher());
  RunBonusToItsEnd(b);
  EXPECT_EQ(b.offers().CountTimer(), 0.f) << "after a timer's offer the count starts from 0";

  const float wait = b.offers().RandomTime();
  ASSERT_GE(wait, 30.f);
  ASSERT_LE(wait, 40.f);
  const int framesToWait = static_cast<int>(std::ceil(wait / kQuarter));
  QuarterFrames(b, framesToWait - 1);
  EXPECT_FALSE(b.offers().IsAnyCatcherUpgraded());
  QuarterFrames(b, 1);
  EXPECT_TRUE(b.offers().IsAnyCatcherUpgraded()) << "the offer comes once the count reaches the wait";
  EXPECT_NO_THROW(b.OfferedCatcher());
  EXPECT_EQ(b.offers().CountTimer(), 0.f);
}

TEST(BonusOffer, ABoardChangeMovesTheOfferToTheNewBoardAtOnceAndKeepsTheCountedWait) {
  BonusBench b(3);
  b.Step(2);
  b.DropBallInto(b.OfferedCatcher());
  RunBonusToItsEnd(b);
  QuarterFrames(b, 20);  // 5 s more counted towards the next offer
  const float counted = b.offers().CountTimer();
  const float wait = b.offers().RandomTime();
  ASSERT_FALSE(b.offers().IsAnyCatcherUpgraded());

  // An offer from the timer would need 25 s or more; the board change makes one now.
  engine::Ref<GameObject> oldBoard = &b.bench.board();
  b.bench.upgrades().UpgradeGivenValue(DefaultNamespace::UpgradePaths::Board);
  ASSERT_NE(&b.bench.board(), oldBoard.Get());
  EXPECT_TRUE(b.offers().IsAnyCatcherUpgraded());
  EXPECT_NO_THROW(b.OfferedCatcher()) << "one outer catcher of the new board carries the offer";
  EXPECT_EQ(b.offers().CountTimer(), counted);
  EXPECT_EQ(b.offers().RandomTime(), wait);

  // A second change while that offer waits: the old offer goes with its board, a new one comes.
  engine::Ref<GameObject> secondBoard = &b.bench.board();
  b.bench.upgrades().UpgradeGivenValue(DefaultNamespace::UpgradePaths::Board);
  EXPECT_NO_THROW(b.OfferedCatcher());
  for (engine::Collider2D* collider : secondBoard->GetComponentsInChildren<engine::Collider2D>())
    EXPECT_FALSE(collider->Enabled()) << "no ball can take the outgoing board's offer";
  b.Step(60);
  EXPECT_FALSE(oldBoard);
  EXPECT_FALSE(secondBoard);
  EXPECT_EQ(b.offers().BallCatchers().size(), 2u);
}

}  // namespace
