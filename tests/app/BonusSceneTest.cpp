// The timed bonuses of the shipped main scene, taken the way a player takes them: a ball falls
// into the catcher carrying the offer, and the catchers, the running-bonus panel, the Board
// button, the ball counter and the spawner follow until the bonus times out on scaled time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainSceneFixture.h"
#include "game/board/BallCatcher.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/bonus/BonusTimeManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeController.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITextMesh.h"

namespace {

using DefaultNamespace::UpgradePaths;

// Float rounding of the bonus's own sum of frame deltas, far below one frame (1/60 s).
constexpr double kClockSlack = 1e-3;

class BonusSceneTest : public scene_testing::MainScene {
 protected:
  // Every run here stays clean, and the time scale goes back for the tests that follow.
  void TearDown() override {
    engine::Time::SetScale(1);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    EXPECT_TRUE(log_.Warnings().empty()) << log_.Warnings().front();
  }

  // A first run past its start-up, with the bonus actions watched.
  void StartFirstRun() {
    StartSession();
    NoTemplateActionManager& hub = *session().hub();
    // The clock at the start of the frame a bonus starts in, and at the end of the one it ends in.
    hub.BonusStarted.Add([this](BonusTypes type) {
      started_.push_back(type);
      startClock_ = engine::Time::Clock() - ScaledFrameDelta();
    });
    hub.BonusEnded.Add([this] {
      ++ended_;
      endClock_ = engine::Time::Clock();
      endFrameDelta_ = ScaledFrameDelta();
    });
    RunSeconds(0.2);
  }

  engine::GameObject& Board() { return *session().boards()->CurrentlyActiveBoard(); }
  std::vector<BallCatcher*> Catchers() { return Board().GetComponentsInChildren<BallCatcher>(); }

  // The one catcher carrying the start-up offer (an outer one), now offering `kind`.
  BallCatcher& OfferedCatcher(BonusTypes kind) {
    std::vector<BallCatcher*> catchers = Catchers();
    std::ranges::sort(catchers, {}, [](BallCatcher* c) { return c->transform().Position().x; });
    std::vector<BallCatcher*> offered;
    for (BallCatcher* c : catchers)
      if (c->doesHaveUpgrade) offered.push_back(c);
    if (offered.size() != 1 || (offered[0] != catchers.front() && offered[0] != catchers.back()))
      throw std::runtime_error("the start-up offer is not on exactly one outer catcher");
    offered[0]->AddBonus(kind);
    return *offered[0];
  }

  // A ball of the template `name` (a pooled "Ball" or "BonusBall") let go just above the catcher's
  // trigger, between its dividers, so that it falls straight into it.
  void DropOnto(const BallCatcher& catcher, std::string_view name) {
    const engine::Template* source = session().assets().LoadTemplate(name);
    ASSERT_NE(source, nullptr) << name;
    const engine::Vector3 above = catcher.transform().Position() + engine::Vector3(0, 0.4f, 0);
    engine::GameObject& ball = session().engine().pool().Spawn(*source, above, engine::Quaternion::Identity());
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetKinematic(false);
    if (auto* circle = ball.GetComponentInChildren<engine::CircleCollider2D>()) circle->SetEnabled(true);
  }

  // Takes the offer on the outer catcher with a bonus ball and waits for the start.
  BallCatcher& TakeOffer(BonusTypes kind) {
    BallCatcher& catcher = OfferedCatcher(kind);
    DropOnto(catcher, "BonusBall");
    EXPECT_TRUE(RunUntil([&] { return !started_.empty(); }, 3)) << "the ball never reached the offered catcher";
    return catcher;
  }

  float ConfiguredSeconds(BonusTypes kind) {
    auto* timer = session().engine().scene().FindComponent<BonusTimeManager>();
    if (!timer) throw std::runtime_error("the main scene has no BonusTimeManager");
    return timer->ReturnCurrentTime(kind);
  }

  // The bonus ended in the first frame whose scaled time took it past `seconds`, counting the
  // frame it started in (its ball was caught in that frame's fixed steps, before the frame hooks).
  void ExpectEndedOnTime(double seconds) {
    ASSERT_EQ(ended_, 1);
    const double elapsed = endClock_ - startClock_;
    EXPECT_GT(elapsed, seconds - kClockSlack) << "ended before its time";
    EXPECT_LE(elapsed - endFrameDelta_, seconds + kClockSlack) << "ended later than the first frame past its time";
  }

  static engine::GameObject* Child(const engine::GameObject& parent, std::string_view name) {
    for (const engine::Transform* child : parent.transform().Children())
      if (child->gameObject().Name() == name) return &child->gameObject();
    return nullptr;
  }
  engine::GameObject& Panel() {
    engine::GameObject* timer = session().engine().scene().FindObject("Bonus Timer");
    engine::GameObject* panel = timer ? Child(*timer, "Running Bonus Panel") : nullptr;
    if (!panel) throw std::runtime_error("no Running Bonus Panel under the Bonus Timer");
    return *panel;
  }
  std::string PanelLabel() { return Child(Panel(), "Label")->GetComponent<engine::UITextMesh>()->RawText(); }
  float PanelFill() { return Child(Panel(), "Fill")->GetComponent<engine::Image>()->FillAmount(); }

  // The dollar amount a catcher shows ("$4.00" -> 4); none while its value text is hidden.
  std::optional<float> ShownValue(const BallCatcher& catcher) {
    engine::GameObject* value = Child(catcher.gameObject(), catcher.gameObject().Name() + " Value");
    if (!value || !value->ActiveInHierarchy()) return std::nullopt;
    const std::string& text = value->GetComponent<engine::TextMesh>()->GetText();
    if (text.size() < 2 || text[0] != '$') throw std::runtime_error("catcher text '" + text + "' is no amount");
    return std::stof(text.substr(1));
  }

  engine::Button& UpgradeButtonFor(UpgradePaths path) {
    for (UpgradeButton* b : session().engine().scene().FindComponents<UpgradeButton>())
      if (b->UpgradePath() == path) return *b->GetComponent<engine::Button>();
    throw std::runtime_error("no UpgradeButton for " + std::string(DefaultNamespace::NameOf(path)));
  }

  void SetWallet(float money) {
    session().hub()->setNewMoney(money);
    session().hub()->MoneyChanged.Raise(money);
  }

  engine::GameObject& BallCounter() { return *session().engine().scene().FindObject("Ball Counter"); }
  engine::GameObject* InfiniteIcon() { return Child(BallCounter(), "Infinite Icon"); }

  // Bonus balls in play above the board's middle, i.e. just let go at the drop point.
  int BonusBallsNearTheTop() {
    int n = 0;
    for (engine::CircleCollider2D* c : session().engine().scene().FindComponents<engine::CircleCollider2D>())
      n += c->gameObject().CompareTag("BonusBall") && c->transform().Position().y > Board().transform().Position().y;
    return n;
  }

  // The frame's scaled delta, also from inside a fixed step (where Delta is the fixed one).
  static double ScaledFrameDelta() { return double(engine::Time::UnscaledDelta()) * engine::Time::Scale(); }

  std::vector<BonusTypes> started_;
  int ended_ = 0;
  double startClock_ = 0;
  double endClock_ = 0;
  double endFrameDelta_ = 0;
};

TEST_F(BonusSceneTest, DoublePointDoublesEveryCatcherLocksTheBoardButtonAndEndsOnTime) {
  StartFirstRun();
  std::vector<float> before;
  for (BallCatcher* c : Catchers()) before.push_back(c->CurrentMoneyAmount());

  BallCatcher& offered = TakeOffer(BonusTypes::DoublePoint);
  ASSERT_EQ(started_, std::vector<BonusTypes>{BonusTypes::DoublePoint});
  EXPECT_FALSE(offered.doesHaveUpgrade) << "the ball took the offer";
  EXPECT_EQ(session().hub()->newMoney(), 0.f) << "the ball that takes an offer pays nothing";
  EXPECT_TRUE(Panel().ActiveSelf());
  EXPECT_EQ(PanelLabel(), "Double Income");

  const std::vector<BallCatcher*> catchers = Catchers();
  for (std::size_t i = 0; i < catchers.size(); ++i) {
    const std::optional<float> shown = ShownValue(*catchers[i]);
    ASSERT_TRUE(shown.has_value()) << catchers[i]->gameObject().Name() << " hides its value";
    EXPECT_FLOAT_EQ(*shown, 2 * before[i]) << catchers[i]->gameObject().Name();
  }

  // The next ball into the same catcher pays its doubled value.
  const std::size_t gainsBefore = journal_.Count("MoneyGained");
  DropOnto(offered, "Ball");
  ASSERT_TRUE(RunUntil([&] { return journal_.Count("MoneyGained") > gainsBefore; }, 3));
  const float offeredBefore = before[std::ranges::find(catchers, &offered) - catchers.begin()];
  EXPECT_EQ(session().hub()->newMoney(), 2 * offeredBefore);

  // Money enough for everything: only the Board button stays locked while the bonus runs.
  const float plenty = 1000 * session().upgrades()->ReturnCost(UpgradePaths::Board);
  SetWallet(plenty);
  EXPECT_FALSE(UpgradeButtonFor(UpgradePaths::Board).Interactable());
  EXPECT_FALSE(UpgradeButtonFor(UpgradePaths::Board).Click());
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(UpgradePaths::Board), 1);
  EXPECT_TRUE(UpgradeButtonFor(UpgradePaths::Ball).Interactable());

  const float seconds = ConfiguredSeconds(BonusTypes::DoublePoint);
  ASSERT_GT(seconds, 1.f);
  ASSERT_TRUE(RunUntil([&] { return ended_ > 0; }, seconds + 1)) << "the bonus never ended";
  ExpectEndedOnTime(seconds);
  EXPECT_TRUE(UpgradeButtonFor(UpgradePaths::Board).Interactable()) << "the lock lifts with the bonus";
  for (std::size_t i = 0; i < catchers.size(); ++i)
    EXPECT_FLOAT_EQ(ShownValue(*catchers[i]).value_or(-1), before[i]) << catchers[i]->gameObject().Name();
  RunSeconds(0.3);  // the panel shrinks, then closes
  EXPECT_FALSE(Panel().ActiveSelf());
  EXPECT_EQ(ended_, 1);
}

TEST_F(BonusSceneTest, FreeBallsDropBonusBallsFromAnEmptySupplyUntilTheBonusEnds) {
  StartFirstRun();
  BoardBallController& supply = *session().supply();
  while (supply.CurrentBallCount() > 0) supply.BallDropped();  // both balls out, none in play
  ASSERT_FALSE(InfiniteIcon()->ActiveSelf());

  TakeOffer(BonusTypes::FreeBalls);
  ASSERT_EQ(started_, std::vector<BonusTypes>{BonusTypes::FreeBalls});
  EXPECT_TRUE(Panel().ActiveSelf());
  EXPECT_EQ(PanelLabel(), "Infinite Balls");
  EXPECT_TRUE(InfiniteIcon()->ActiveSelf());
  EXPECT_EQ(BallCounter().GetComponent<engine::TextMesh>()->GetText(), "");

  const std::size_t dropsBefore = journal_.Count("OnBallDropped");
  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.15);
  EXPECT_EQ(BonusBallsNearTheTop(), 1) << "a burst of a supply of 2 is one ball";
  EXPECT_EQ(supply.CurrentBallCount(), 0);
  EXPECT_EQ(journal_.Count("OnBallDropped"), dropsBefore) << "free balls cost the supply nothing";

  const float seconds = ConfiguredSeconds(BonusTypes::FreeBalls);
  ASSERT_TRUE(RunUntil([&] { return ended_ > 0; }, seconds + 1)) << "the bonus never ended";
  ExpectEndedOnTime(seconds);
  EXPECT_FALSE(InfiniteIcon()->ActiveSelf());
  EXPECT_EQ(BallCounter().GetComponent<engine::TextMesh>()->GetText(), "0")
      << "the counter shows the empty supply again at once, not a blank";

  // Back to an empty supply: a tap drops nothing at all.
  RunSeconds(0.3);
  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.15);
  EXPECT_EQ(BonusBallsNearTheTop(), 0);
  EXPECT_EQ(supply.CurrentBallCount(), 0);
  EXPECT_EQ(journal_.Count("OnBallDropped"), dropsBefore);
}

// The shipped scene with the free-balls duration left out of its design data: the start names
// it, and the bonus still ends (after the default), so the Board button does not stay locked.
TEST_F(BonusSceneTest, AKindTheSceneGivesNoDurationStillEndsAndTheBoardButtonUnlocks) {
  UseAssetsWith("scenes/Main.json", R"({"type": "DoublePoint", "timer": 20}, {"type": "FreeBalls", "timer": 15})",
                R"({"type": "DoublePoint", "timer": 20})");
  StartFirstRun();
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{"BonusTimeManager on 'Bonus Timer': bonusTimes gives no duration "
                                                    "for FreeBalls; it runs for 20 s"});
  log_.Clear();

  TakeOffer(BonusTypes::FreeBalls);
  ASSERT_EQ(started_, std::vector<BonusTypes>{BonusTypes::FreeBalls});
  EXPECT_EQ(PanelLabel(), "Infinite Balls");
  SetWallet(1000 * session().upgrades()->ReturnCost(UpgradePaths::Board));
  EXPECT_FALSE(UpgradeButtonFor(UpgradePaths::Board).Interactable());
  ASSERT_TRUE(RunUntil([&] { return ended_ > 0; }, BonusTimeManager::kDefaultSeconds + 1)) << "the bonus never ended";
  ExpectEndedOnTime(BonusTimeManager::kDefaultSeconds);
  EXPECT_TRUE(UpgradeButtonFor(UpgradePaths::Board).Interactable()) << "the lock lifts with the bonus";
}

TEST_F(BonusSceneTest, ATimeScaleOfZeroHoldsTheRunningBonusAndItsFill) {
  StartFirstRun();
  TakeOffer(BonusTypes::DoublePoint);
  const float seconds = ConfiguredSeconds(BonusTypes::DoublePoint);
  RunSeconds(seconds / 2);
  const float fill = PanelFill();
  ASSERT_GT(fill, 0.f);
  ASSERT_LT(fill, 1.f) << "the fill drains while the bonus runs";

  engine::Time::SetScale(0);
  session().RunFrames(static_cast<int>(3 * seconds * 60));  // three bonuses' worth of real frames
  EXPECT_EQ(ended_, 0);
  EXPECT_EQ(PanelFill(), fill);
  EXPECT_TRUE(Panel().ActiveSelf());

  engine::Time::SetScale(1);
  ASSERT_TRUE(RunUntil([&] { return ended_ > 0; }, seconds)) << "the bonus never ended";
  ExpectEndedOnTime(seconds);
  EXPECT_LT(PanelFill(), fill);
}

}  // namespace
