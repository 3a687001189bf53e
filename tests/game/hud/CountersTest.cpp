/*
 * Drives the two HUD counters through the hub in a stepped test world and reads back what their
 * text components show. The ball tests raise the hub's count and bonus events by hand; the money
 * tests go through the saved preference and the hub's earn and spend calls. A frame is stepped
 * after a counter is built and before anything is raised, so that it has started. The sign-off
 * tests compare the hub's subscriber counts before and after a counter is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudTestWorld.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/hud/BallCountText.h"
#include "game/hud/NewMoneyText.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"

using engine::GameObject;
using hud_test::HudWorld;

namespace {

// The ball counter as a scene authors it: its text on its own object, the infinite icon a
// sprite on a child.
constexpr const char* kBallCounter = R"({"objects": [{"name": "BallCounter",
    "components": [{"type": "TextMesh", "text": "as authored"}, {"type": "BallCountText"}],
    "children": [{"name": "Infinite", "components": [{"type": "SpriteRenderer"}]}]}]})";

constexpr const char* kMoneyCounter = R"({"objects": [{"name": "MoneyCounter",
    "components": [{"type": "TextMesh"}, {"type": "NewMoneyText"}]}]})";

// Members are initialised in declaration order and each uses the ones above it: the hub needs the
// world, and the icon and the component need the built counter. Reordering them would use
// references before they are bound.
struct BallCounterWorld {
  HudWorld hud;
  NoTemplateActionManager* hub = &hud.AddHub();
  GameObject& counter = hud.Build("BallCounter", kBallCounter);
  GameObject& icon = counter.transform().Children().front()->gameObject();
  BallCountText& balls = *counter.GetComponent<BallCountText>();

  BallCounterWorld() { hud.world.Step(); }
  std::string Text() const { return counter.GetComponent<engine::TextMesh>()->GetText(); }
};

TEST(BallCounter, WaitsForTheSupplysAnnouncementThenFollowsEveryCount) {
  BallCounterWorld w;
  EXPECT_EQ(w.Text(), "as authored") << "the text is not written at start";
  EXPECT_FALSE(w.icon.ActiveSelf()) << "the icon hides at start";

  w.hub->OnBallDropped.Raise(2);
  EXPECT_EQ(w.Text(), "2");
  // Crosses the threshold both ways: 1001 divides to a whole 1 and shows as 1.00K, then 1000,
  // which is not above the threshold, goes back to plain digits.
  w.hub->OnBallRegained.Raise(1001);
  EXPECT_EQ(w.Text(), "1.00K");
  w.hub->OnBallDropped.Raise(1000);
  EXPECT_EQ(w.Text(), "1000");
  EXPECT_FALSE(w.icon.ActiveSelf());
}

TEST(BallCounter, FreeBallsShowTheIconAndAnEmptyTextUntilTheBonusEnds) {
  BallCounterWorld w;
  w.hub->OnBallDropped.Raise(12);

  w.hub->BonusStarted.Raise(BonusTypes::FreeBalls);
  EXPECT_TRUE(w.icon.ActiveSelf());
  EXPECT_EQ(w.Text(), "");
  // Each count goes through both events, so neither path may write the text. The last one is 0,
  // which makes the text after the bonus "0" and not the 12 shown before it, and shows that zero
  // is treated as a real count.
  for (int count : {11, 10, 3000, 0}) {
    w.hub->OnBallDropped.Raise(count);
    w.hub->OnBallRegained.Raise(count);
    w.hud.world.Step();
    ASSERT_EQ(w.Text(), "") << "counts are ignored during free balls (" << count << ")";
    ASSERT_TRUE(w.icon.ActiveSelf());
  }

  // The end shows the supply's latest count at once, not a blank until the next drop.
  w.hub->BonusEnded.Raise();
  EXPECT_FALSE(w.icon.ActiveSelf());
  EXPECT_FALSE(w.balls.IsFreeBall());
  EXPECT_EQ(w.Text(), "0") << "the last count heard during the bonus";
  w.hud.world.Step(30);
  EXPECT_EQ(w.Text(), "0");
  w.hub->OnBallRegained.Raise(13);
  EXPECT_EQ(w.Text(), "13");
}

TEST(BallCounter, AFreeBallsBonusBeforeAnyCountEndsOnTheAuthoredText) {
  BallCounterWorld w;
  w.hub->BonusStarted.Raise(BonusTypes::FreeBalls);
  w.hub->BonusEnded.Raise();
  EXPECT_EQ(w.Text(), "") << "no count to show yet: the text stays as the bonus left it";
  w.hub->OnBallDropped.Raise(2);
  EXPECT_EQ(w.Text(), "2");
}

TEST(BallCounter, ADoublePointBonusLeavesItAlone) {
  BallCounterWorld w;
  w.hub->OnBallDropped.Raise(7);
  w.hub->BonusStarted.Raise(BonusTypes::DoublePoint);
  EXPECT_EQ(w.Text(), "7");
  EXPECT_FALSE(w.icon.ActiveSelf());
  w.hub->OnBallDropped.Raise(6);
  EXPECT_EQ(w.Text(), "6");
  w.hub->BonusEnded.Raise();
  EXPECT_EQ(w.Text(), "6") << "BonusEnded rewrites nothing";
}

TEST(BallCounter, SignsOffTheHubWhenDestroyed) {
  BallCounterWorld w;
  // Baselines, not fixed numbers: exactly one subscriber must leave each event, whoever else
  // listens.
  const std::size_t dropped = w.hub->OnBallDropped.Count(), regained = w.hub->OnBallRegained.Count(),
                    started = w.hub->BonusStarted.Count(), ended = w.hub->BonusEnded.Count();
  engine::Destroy(&w.counter);
  w.hud.world.Step();
  EXPECT_EQ(w.hub->OnBallDropped.Count(), dropped - 1);
  EXPECT_EQ(w.hub->OnBallRegained.Count(), regained - 1);
  EXPECT_EQ(w.hub->BonusStarted.Count(), started - 1);
  EXPECT_EQ(w.hub->BonusEnded.Count(), ended - 1);
  w.hub->OnBallDropped.Raise(3);  // nothing left to call
}

TEST(MoneyCounter, ShowsTheSavedBalanceAtStartAndEveryChangeAfter) {
  struct Case {
    float saved;
    const char* atStart;
  };
  const Case cases[] = {{0, "$ 0"}, {999.6f, "$ 1000"}, {1000, "$ 1000"}, {1260, "$ 1.3K"}, {2.5e6f, "$ 2.5M"}};
  for (const Case& c : cases) {
    HudWorld hud;
    // The balance is stored before the hub and the counter exist, so that they find it when they
    // start.
    engine::Prefs::SetFloat("money_new", c.saved);
    NoTemplateActionManager& hub = hud.AddHub();
    GameObject& counter = hud.Build("MoneyCounter", kMoneyCounter);
    const auto text = [&] { return counter.GetComponent<engine::TextMesh>()->GetText(); };
    hud.world.Step();
    EXPECT_EQ(text(), c.atStart) << c.saved;
    hud.world.Step(2);  // the hub's own announcement of the balance
    EXPECT_EQ(text(), c.atStart) << c.saved;

    // Earning and spending the same sum must bring the first text back. From 1260 the balance goes
    // to 2760, shown as "$ 2.8K", and returns to "$ 1.3K"; from 2.5 million the 1500 is lost in
    // rounding and the text stays "$ 2.5M".
    hub.EarnMoney(1500);
    EXPECT_EQ(text(), "$ " + NewMoneyText::ReturnWithAfterThousand(c.saved + 1500)) << c.saved;
    hub.SpendMoney(1500);
    EXPECT_EQ(text(), "$ " + NewMoneyText::ReturnWithAfterThousand(c.saved)) << c.saved;
  }
}

TEST(MoneyCounter, SignsOffTheHubWhenDestroyed) {
  HudWorld hud;
  NoTemplateActionManager& hub = hud.AddHub();
  GameObject& counter = hud.Build("MoneyCounter", kMoneyCounter);
  hud.world.Step();
  const std::size_t before = hub.MoneyChanged.Count();
  engine::Destroy(&counter);
  hud.world.Step();
  EXPECT_EQ(hub.MoneyChanged.Count(), before - 1);
  // Raises a change after the counter is gone, which must not reach the destroyed component.
  hub.EarnMoney(5);
}

TEST(Counters, WithoutAHubWarnAndStayAsAuthored) {
  HudWorld hud;
  GameObject& balls = hud.Build("BallCounter", kBallCounter);
  GameObject& money = hud.Build("MoneyCounter", kMoneyCounter);
  hud.world.Step();
  // The money template gives its text component no text, so staying as authored means an empty
  // string there, without even the "$ " prefix.
  EXPECT_EQ(balls.GetComponent<engine::TextMesh>()->GetText(), "as authored");
  EXPECT_EQ(money.GetComponent<engine::TextMesh>()->GetText(), "");
  EXPECT_EQ(hud.world.log().Warnings().size(), 2u) << testing::PrintToString(hud.world.log().Warnings());
}

}  // namespace
