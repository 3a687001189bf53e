/*
 * Checks the money and ball-count rules by recording, in order, what the hub announces. A listener
 * component turns the hub actions it subscribes to into strings stamped with the frame number, and
 * the tests compare those lists along with the values kept in Prefs. The fixtures build hub,
 * listener and, for supply tests, the ball controller in that order. Wallet and supply live in the
 * store, so a test can change them behind the components' backs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/prefs/Prefs.h"
#include "support/World.h"

using testing_support::World;

namespace {

using Events = std::vector<std::string>;

// Writes every hub action it hears as "Name(value)@frame".
struct HubListener : engine::Component {
  explicit HubListener(Events& events) : events(&events) {}
  // Subscribes through the hub's Instance, so a hub has to exist before a listener is added. The
  // handlers are in place at once: tests that earn before any Step see their events at frame 0.
  void OnCreate() override {
    auto hub = NoTemplateActionManager::Instance();
    hub->MoneyChanged.Add(this, &HubListener::Changed);
    hub->MoneyGained.Add(this, &HubListener::Gained);
    hub->OnBallDropped.Add(this, &HubListener::Dropped);
    hub->OnBallRegained.Add(this, &HubListener::Regained);
  }
  void Note(const std::string& what) {
    events->push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
  }
  static std::string Number(float v) {
    // std::to_string gives six decimals, so 2.5 comes as "2.500000" and is cut to "2.5", while
    // "10.000000" is cut to "10." and then loses its point. The zero of 10 survives because the
    // search stops at the point.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  void Changed(float v) { Note("MoneyChanged(" + Number(v) + ")"); }
  void Gained(float v) { Note("MoneyGained(" + Number(v) + ")"); }
  void Dropped(int v) { Note("OnBallDropped(" + std::to_string(v) + ")"); }
  void Regained(int v) { Note("OnBallRegained(" + std::to_string(v) + ")"); }
  Events* events;
};

struct HubFixture : ::testing::Test {
  // Declared before the world so that it is destroyed after it: the listener in the world holds a
  // pointer to this list.
  Events events;
  World world;
  NoTemplateActionManager* hub = world.Create("hub").AddComponent<NoTemplateActionManager>();
  HubListener* listener = world.Create("listener").AddComponent<HubListener>(events);
};

TEST_F(HubFixture, FirstRunAnnouncesAnEmptyWalletAtTheEndOfTheSecondFrame) {
  EXPECT_EQ(hub->newMoney(), 0.f);
  // One frame more than the announcement needs, which also shows that it is not repeated.
  world.Step(3);
  EXPECT_EQ(events, (Events{"MoneyChanged(0)@2"}));
}

TEST_F(HubFixture, EarningRaisesChangedThenGainedWithTheNewTotal) {
  // MoneyGained carries the new total and not the amount earned: the second gain of 2.5 is
  // announced as 5.
  hub->EarnMoney(2.5f);
  hub->EarnMoney(2.5f);
  hub->SpendMoney(1.f);
  EXPECT_EQ(events, (Events{"MoneyChanged(2.5)@0", "MoneyGained(2.5)@0", "MoneyChanged(5)@0",
                            "MoneyGained(5)@0", "MoneyChanged(4)@0"}))
      << "spending never raises MoneyGained";
  EXPECT_EQ(engine::Prefs::GetFloat("money_new"), 4.f) << "the wallet lives in the store";
  events.clear();
  hub->SpendMoney(10.f);
  EXPECT_EQ(engine::Prefs::GetFloat("money_new"), -6.f) << "the hub does not check the balance";
  EXPECT_EQ(hub->newMoney(), -6.f) << "a wallet below 0 is the player's to earn back";
  EXPECT_EQ(events, (Events{"MoneyChanged(-6)@0"}));
  // From -6 a gain of 2.5 leads to -3.5, so MoneyGained can carry a negative total.
  hub->EarnMoney(2.5f);
  EXPECT_EQ(events.back(), "MoneyGained(-3.5)@0");
  EXPECT_TRUE(world.log().Warnings().empty()) << "nothing is wrong with a wallet the hub wrote itself";
}

TEST_F(HubFixture, WalletIsReadFromTheStoreOnEveryAccess) {
  // Written straight to the store after the hub was created, so a total the hub had kept for
  // itself would show up as 0 here.
  engine::Prefs::SetFloat("money_new", 12.25f);
  EXPECT_EQ(hub->newMoney(), 12.25f);
  world.Step(2);
  EXPECT_EQ(events, (Events{"MoneyChanged(12.25)@2"}));
}

TEST_F(HubFixture, PublishesItsElevenActionsInDeclarationOrder) {
  struct Names : Core::Interfaces::ActionFieldSink {
    std::vector<std::string> names;
    int bindable = 0;
    void Publish(const Core::Interfaces::PublishedAction& a) override {
      names.emplace_back(a.name);
      // Adds 1 for each action whose kind is not Other; ten of the eleven count, so exactly one is
      // of kind Other.
      bindable += a.kind != Core::Interfaces::ActionKind::Other;
    }
  } sink;
  hub->PublishActions(sink);
  EXPECT_EQ(sink.names, (std::vector<std::string>{"OnBallDropped", "OnBallRegained", "BoardUpdated",
                                                  "IncomeUpdated", "MoneyChanged", "MoneyGained",
                                                  "BonusBallTriggered", "MaxBoardReached", "BonusStarted",
                                                  "BonusEnded", "ButtonClicked"}));
  EXPECT_EQ(sink.bindable, 10);
}

struct SupplyFixture : HubFixture {
  BoardBallController* supply = world.Create("board").AddComponent<BoardBallController>();
};

TEST_F(SupplyFixture, FirstRunStartsWithTwoBallsAnnouncedAfterTheFirstEndOfFrame) {
  world.Step();
  EXPECT_EQ(supply->totalBallCount(), 2);
  EXPECT_EQ(supply->CurrentBallCount(), 2);
  // The starting count is announced through OnBallDropped although no ball was dropped.
  EXPECT_EQ(events, (Events{"OnBallDropped(2)@1"}));
}

TEST_F(SupplyFixture, CountRulesAsATable) {
  struct Case {
    const char* what;
    int total, inHand;
    std::function<void(BoardBallController&)> act;
    int expectedTotal, expectedInHand;
    Events expected;
  };
  // The upgrade raises both counts: 5 balls with 3 in hand become 6 with 4, and the extra ball is
  // announced as a regained one. A regain at 3 of 3 changes nothing and raises nothing.
  const Case cases[] = {
      {"drop", 3, 3, [](auto& s) { s.BallDropped(); }, 3, 2, {"OnBallDropped(2)@1"}},
      {"regain below full", 3, 1, [](auto& s) { s.BallRegained(); }, 3, 2, {"OnBallRegained(2)@1"}},
      {"regain when full is ignored", 3, 3, [](auto& s) { s.BallRegained(); }, 3, 3, {}},
      {"ball upgrade with 5 and 3 in hand", 5, 3, [](auto& s) { s.UpgradeTotalBallCount(); }, 6, 4,
       {"OnBallRegained(4)@1"}},
  };
  for (const Case& c : cases) {
    Events caseEvents;
    World w;
    // Stored before the controller is added and started, so that it starts with this total in
    // hand.
    engine::Prefs::SetInt("total_ball_key", c.total);
    w.Create().AddComponent<NoTemplateActionManager>();
    auto* s = w.Create().AddComponent<BoardBallController>();
    w.Create().AddComponent<HubListener>(caseEvents);
    w.Step();
    while (s->CurrentBallCount() > c.inHand) s->BallDropped();
    // The start-up announcement and the drops that brought the hand down to `inHand` are setup, so
    // they are cleared before the action under test.
    caseEvents.clear();
    c.act(*s);
    EXPECT_EQ(s->totalBallCount(), c.expectedTotal) << c.what;
    EXPECT_EQ(s->CurrentBallCount(), c.expectedInHand) << c.what;
    EXPECT_EQ(caseEvents, c.expected) << c.what;
  }
}

}  // namespace

namespace {

// What a damaged or hand-edited store can hold for the wallet and the supply, and what the
// game plays on instead: each reader names the key and the bad value once.
TEST_F(SupplyFixture, StoredWalletAndSupplyOutsideTheirRangeReadAsTheNearestSoundValue) {
  struct Case {
    const char* what;
    std::function<void()> store;
    float money;
    int supply;
    std::vector<std::string> warnings;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"sound values pass", [] { engine::Prefs::SetFloat("money_new", 12.5f); engine::Prefs::SetInt("total_ball_key", 7); },
       12.5f, 7, {}},
      {"infinite wallet", [&] { engine::Prefs::SetFloat("money_new", inf); }, 0.f, 2,
       {"Stored value \"money_new\" is inf, not finite; using 0"}},
      {"negative infinite wallet", [&] { engine::Prefs::SetFloat("money_new", -inf); }, 0.f, 2,
       {"Stored value \"money_new\" is -inf, not finite; using 0"}},
      {"a wallet below 0 is kept", [] { engine::Prefs::SetFloat("money_new", -3.5f); }, -3.5f, 2, {}},
      {"empty supply", [] { engine::Prefs::SetInt("total_ball_key", 0); }, 0.f, 1,
       {"Stored value \"total_ball_key\" is 0, below 1; using 1"}},
      {"negative supply", [] { engine::Prefs::SetInt("total_ball_key", -3); }, 0.f, 1,
       {"Stored value \"total_ball_key\" is -3, below 1; using 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the store makes a key that a case leaves alone read as its default, 0 money or 2
    // balls, and not as the previous case's value.
    engine::Prefs::DeleteAll();
    world.log().Clear();
    c.store();
    // The second read must give the same value without a second warning. A different bad value
    // under the same key is reported anew, as 0 and then -3 are for the supply.
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(hub->newMoney(), c.money);
      EXPECT_EQ(supply->totalBallCount(), c.supply);
    }
    EXPECT_EQ(world.log().Warnings(), c.warnings) << "once, however often it is read";
  }
  // The supply the game starts on can drop a ball, and the counter shows it.
  world.Step();
  // The last case left -3 in the store, so the supply starts at 1. The loop took no steps, which
  // makes this the first frame.
  EXPECT_EQ(supply->CurrentBallCount(), 1);
  EXPECT_EQ(events.back(), "OnBallDropped(1)@1");
}

TEST_F(HubFixture, EarningPastTheLargestAmountKeepsTheLargestAmount) {
  const float most = std::numeric_limits<float>::max();
  engine::Prefs::SetFloat("money_new", most);
  // In float this sum overflows to infinity, which the wallet's reader would turn into 0, so an
  // unclamped gain would wipe out the whole wallet.
  hub->EarnMoney(most);
  EXPECT_EQ(engine::Prefs::GetFloat("money_new"), most);
  EXPECT_EQ(hub->newMoney(), most);
  engine::Prefs::SetFloat("money_new", -most);
  hub->SpendMoney(most);
  EXPECT_EQ(hub->newMoney(), -most) << "and spending past the lowest keeps the lowest";
  EXPECT_TRUE(world.log().Warnings().empty());
}

}  // namespace
