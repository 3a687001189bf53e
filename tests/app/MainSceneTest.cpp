// The shipped main scene, played headless with injected taps: a ball's whole life, the taps that
// must drop nothing, and stored progress across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/MainSceneFixture.h"
#include "game/board/BallCatcher.h"
#include "game/board/BallRoute.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/PinObject.h"
#include "game/economy/UpgradeController.h"
#include "game/hud/EmptySupplyCue.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UiRaycaster.h"

namespace {

using DefaultNamespace::UpgradePaths;
using scene_testing::HubEvent;

// Counts the normal balls that bounce off the pin it sits on (the pin's object hears every
// collision with its collider, as PinObject does).
class PinHitCounter : public engine::Component {
 public:
  void OnCollisionEnter2D(engine::Collision2D& collision) override {
    if (engine::Collider2D* ball = collision.collider(); ball && ball->gameObject().CompareTag("Ball")) ++hits;
  }
  int hits = 0;
};

class MainSceneTest : public scene_testing::MainScene {
 protected:
  // Starts a fresh first run and lets the start-up finish (the board is in place, the balance
  // announced).
  void StartFirstRun() {
    StartSession();
    RunSeconds(0.2);
  }

  std::vector<PinHitCounter*> WatchPins() {
    std::vector<PinHitCounter*> counters;
    for (PinObject* pin : Board().GetComponentsInChildren<PinObject>())
      counters.push_back(pin->gameObject().AddComponent<PinHitCounter>());
    return counters;
  }

  engine::GameObject& Board() { return *session().boards()->CurrentlyActiveBoard(); }
  BoardBallController& Supply() { return *session().supply(); }
  float StoredWallet() { return session().store().GetFloat("money_new", -1.f); }

  // Normal balls in play: active ball colliders out of the pool.
  int BallsInPlay() {
    int n = 0;
    for (engine::Collider2D* c : session().engine().scene().FindComponents<engine::Collider2D>())
      n += c->gameObject().CompareTag("Ball");
    return n;
  }

  std::size_t Drops() const { return journal_.Count("OnBallDropped"); }
};

TEST_F(MainSceneTest, AFirstRunHasTwoBallsNoMoneyAndTheFirstBoard) {
  StartFirstRun();
  EXPECT_EQ(Supply().totalBallCount(), 2);
  EXPECT_EQ(Supply().CurrentBallCount(), 2);
  EXPECT_EQ(session().hub()->newMoney(), 0.f);
  EXPECT_EQ(Board().Name(), "Board 1");
  // The supply announced its count and the hub its balance; nothing else happened to money.
  const std::vector<HubEvent> expected{{"OnBallDropped", 2}, {"BoardUpdated", 0}, {"MoneyChanged", 0}};
  EXPECT_EQ(journal_.events, expected);
  EXPECT_TRUE(std::filesystem::exists(DataFolder() / "prefs.sqlite3"));
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
  EXPECT_TRUE(log_.Warnings().empty()) << log_.Warnings().front();
}

TEST_F(MainSceneTest, OneTapDropsABallThatPaysItsCatcherAndComesBackAlongARoute) {
  StartFirstRun();
  const std::vector<PinHitCounter*> pins = WatchPins();
  journal_.events.clear();

  session().engine().touch().Tap(BoardPoint());
  ASSERT_TRUE(RunUntil([&] { return journal_.Count("OnBallRegained") == 1; }, 20)) << "the ball never came back";

  // Exactly one catcher took exactly one ball, and the wallet holds exactly its value.
  const std::vector<PlayRecord::CatcherTally> catchers = session().record().CurrentCatchers();
  const auto caught = std::find_if(catchers.begin(), catchers.end(), [](const auto& c) { return c.balls == 1; });
  ASSERT_NE(caught, catchers.end());
  std::uint64_t catches = 0;
  for (const auto& c : catchers) catches += c.balls + c.bonusBalls;
  EXPECT_EQ(catches, 1u);
  const BallCatcher* catcher = nullptr;
  for (BallCatcher* c : Board().GetComponentsInChildren<BallCatcher>())
    if (c->gameObject().Name() == caught->name) catcher = c;
  ASSERT_NE(catcher, nullptr);
  const float value = catcher->CurrentMoneyAmount();
  EXPECT_GT(value, 0.f);
  EXPECT_EQ(StoredWallet(), value);

  const std::vector<HubEvent> expected{
      {"OnBallDropped", 1}, {"MoneyChanged", value}, {"MoneyGained", value}, {"OnBallRegained", 2}};
  EXPECT_EQ(journal_.events, expected);
  EXPECT_EQ(session().record().Returned(), 1u) << "the ball came back through a return route";
  int hits = 0;
  for (const PinHitCounter* pin : pins) hits += pin->hits;
  EXPECT_GE(hits, 1) << "the ball fell through without touching a pin";
  EXPECT_EQ(Supply().CurrentBallCount(), 2);
  EXPECT_EQ(BallsInPlay(), 0) << "the returned ball went back to the pool";
}

TEST_F(MainSceneTest, ATapWithAnEmptySupplyDropsNothing) {
  StartFirstRun();
  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.1);
  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.1);
  ASSERT_EQ(Supply().CurrentBallCount(), 0);
  ASSERT_EQ(Drops(), 3u);  // the start-up announcement and two drops

  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.3);
  EXPECT_EQ(Drops(), 3u);
  EXPECT_EQ(Supply().CurrentBallCount(), 0);
  EXPECT_EQ(BallsInPlay(), 2);
}

// The taps that took the last balls give no cue; the tap that finds the hand empty does: the
// counter flashes, the message shows, and both are gone a moment later.
TEST_F(MainSceneTest, ATapWithAnEmptySupplyIsAnsweredOnScreen) {
  StartFirstRun();
  engine::GameObject& counterObject = *session().engine().scene().FindObject("Ball Counter");
  auto* cue = counterObject.GetComponent<EmptySupplyCue>();
  auto* counter = counterObject.GetComponent<engine::TextMesh>();
  ASSERT_TRUE(cue && counter && cue->message);
  engine::GameObject& message = *cue->message;
  const engine::Color own = counter->GetColor();
  for (int tap = 0; tap < 2; ++tap) {
    session().engine().touch().Tap(BoardPoint());
    RunSeconds(0.1);
    EXPECT_FALSE(cue->IsShowing()) << "tap " << tap << " dropped a ball";
  }
  ASSERT_EQ(Supply().CurrentBallCount(), 0);

  session().engine().touch().Tap(TopBarPoint());
  RunSeconds(0.1);
  EXPECT_FALSE(cue->IsShowing()) << "a tap on the interface is not a drop";

  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.1);
  EXPECT_TRUE(cue->IsShowing());
  EXPECT_TRUE(message.ActiveSelf());
  EXPECT_GT(counter->GetColor().r - counter->GetColor().g, 0.3f) << "the counter turns red";
  EXPECT_GT(counterObject.transform().LocalScale().x, 1.1f);

  RunSeconds(1.5);
  EXPECT_FALSE(cue->IsShowing());
  EXPECT_FALSE(message.ActiveSelf());
  EXPECT_EQ(counter->GetColor().g, own.g);
  EXPECT_FLOAT_EQ(counterObject.transform().LocalScale().x, 1.f);
}

TEST_F(MainSceneTest, ATapOnTheTopBarDropsNothing) {
  StartFirstRun();
  ASSERT_TRUE(engine::UiRaycaster::IsOverInterface(session().engine().scene(), TopBarPoint()));
  ASSERT_FALSE(engine::UiRaycaster::IsOverInterface(session().engine().scene(), BoardPoint()));

  session().engine().touch().Tap(TopBarPoint());
  RunSeconds(0.5);
  EXPECT_EQ(Drops(), 1u);  // only the start-up announcement
  EXPECT_EQ(Supply().CurrentBallCount(), 2);
  EXPECT_EQ(BallsInPlay(), 0);
}

TEST_F(MainSceneTest, StoredProgressSurvivesARestartFromTheSameDataFolder) {
  StartFirstRun();
  // Earn enough through play for a Ball upgrade, then buy it the way a button would.
  UpgradeController& upgrades = *session().upgrades();
  const float price = upgrades.ReturnCost(UpgradePaths::Ball);
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Supply().CurrentBallCount() > 0 && engine::Time::FrameCount() % 15 == 0)
          session().engine().touch().Tap(BoardPoint());
        return session().hub()->newMoney() >= price;
      },
      300))
      << "play never paid for the first Ball upgrade";
  upgrades.UpgradeGivenValue(UpgradePaths::Ball);
  const float nextPrice = upgrades.ReturnCost(UpgradePaths::Ball);
  ASSERT_GT(nextPrice, price);
  RunSeconds(0.5);
  const float money = session().hub()->newMoney();
  const int supply = Supply().totalBallCount();
  ASSERT_EQ(supply, 3);
  ASSERT_EQ(upgrades.ReturnUpgradeLevel(UpgradePaths::Ball), 2);
  CloseSession();

  // The store file itself holds the progress...
  {
    auto store = engine::PreferenceStore::Open(DataFolder() / "prefs.sqlite3");
    EXPECT_EQ(store->GetFloat("money_new"), money);
    EXPECT_EQ(store->GetInt("total_ball_key"), 3);
    EXPECT_EQ(store->GetInt("Ball"), 2);
  }
  // ...and a new engine on the same folder starts from it, with a full supply.
  StartSession(GameSession::Entry::Boot);
  RunSeconds(0.2);
  EXPECT_EQ(session().hub()->newMoney(), money);
  EXPECT_EQ(Supply().totalBallCount(), 3);
  EXPECT_EQ(Supply().CurrentBallCount(), 3);
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(UpgradePaths::Ball), 2);
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(UpgradePaths::Board), 1);
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(UpgradePaths::Income), 1);
  EXPECT_EQ(session().upgrades()->ReturnCost(UpgradePaths::Ball), nextPrice) << "the price follows the stored level";
}

}  // namespace
