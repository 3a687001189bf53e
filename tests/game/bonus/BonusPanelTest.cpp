/*
 * Follows the panel that shows a running bonus, from popping in through draining its fill to
 * shrinking away. The tests raise BonusStarted on the hub themselves instead of dropping a ball,
 * then advance frames of chosen lengths. Scale, fill amount and label are read from the panel's
 * objects, while BonusEnded in the bench's record marks where the shrink begins. Later cases cover
 * a second bonus, after the panel is hidden and while it is still shrinking, and a timer stopped
 * midway.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/BonusBench.h"
#include "game/bonus/BonusTimeManager.h"
#include "game/bonus/CountDowner.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITextMesh.h"

using bonus_test::BonusBench;

namespace {

// A quarter has an exact binary form, so adding it up repeatedly brings in no rounding error.
constexpr float kQuarter = 0.25f;

float Fill(const BonusBench& b) {
  return b.panel().transform().Child(0).gameObject().GetComponent<engine::Image>()->FillAmount();
}
std::string Label(const BonusBench& b) {
  return b.panel().transform().Child(1).gameObject().GetComponent<engine::UITextMesh>()->RawText();
}
float PanelScale(const BonusBench& b) { return b.panel().transform().LocalScale().x; }

struct PanelCase {
  BonusTypes kind;
  float duration;
  const char* label;
};

// The parameterised cases run under the suite name Kinds/RunningBonusPanel, so the plain TESTs
// below can use the same name without clashing with this fixture.
class RunningBonusPanel : public testing::TestWithParam<PanelCase> {};

TEST_P(RunningBonusPanel, PopsInNamesTheKindDrainsItsFillAndShrinksAwayAtTheEnd) {
  const PanelCase& c = GetParam();
  BonusBench b(1, R"([{"type": ")" + std::string(c.kind == BonusTypes::DoublePoint ? "DoublePoint" : "FreeBalls") +
                      R"(", "timer": )" + std::to_string(c.duration) + "}]");
  b.Step(2);
  ASSERT_FALSE(b.panel().ActiveSelf());

  b.bench.hub().BonusStarted.Raise(c.kind);
  EXPECT_TRUE(b.panel().ActiveSelf());
  EXPECT_EQ(Label(b), c.label);
  b.engine().Frame(0.1f);
  EXPECT_GT(PanelScale(b), 0.f) << "growing from scale 0";
  EXPECT_LT(PanelScale(b), 1.f) << "over 0.2 s";
  // Together with the 0.1 s before it this makes 0.25 s, past the 0.2 s growth, so the scale must
  // have settled at exactly 1.
  b.engine().Frame(0.15f);
  EXPECT_EQ(PanelScale(b), 1.f);

  // Starts at 0.25 because the two pop-in frames already used that much. For a 10 s bonus 19 more
  // frames follow, and 0.25 + 4.75 gives 5 s, half of it.
  for (float elapsed = 0.25f; elapsed < c.duration / 2; elapsed += kQuarter) b.engine().Frame(kQuarter);
  EXPECT_FLOAT_EQ(Fill(b), 0.5f) << "half the duration gone, half the fill left";

  while (b.Heard("BonusEnded").empty()) b.engine().Frame(kQuarter);
  EXPECT_EQ(Fill(b), 0.f) << "empty when the bonus ends";
  EXPECT_TRUE(b.panel().ActiveSelf()) << "still shrinking";
  b.engine().Frame(0.1f);
  EXPECT_EQ(Fill(b), 0.f) << "and it stays empty while the panel shrinks";
  EXPECT_LT(PanelScale(b), 1.f);
  b.engine().Frame(0.15f);
  EXPECT_FALSE(b.panel().ActiveSelf());
  EXPECT_EQ(PanelScale(b), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunningBonusPanel,
                         testing::Values(PanelCase{BonusTypes::DoublePoint, 30, "Double Income"},
                                         PanelCase{BonusTypes::FreeBalls, 10, "Infinite Balls"}));

TEST(RunningBonusPanel, TheSecondBonusStartsFromAFullFillAndGrowsTheHiddenPanelAgain) {
  BonusBench b(1);
  b.Step(2);
  b.bench.hub().BonusStarted.Raise(BonusTypes::FreeBalls);
  while (b.Heard("BonusEnded").empty()) b.engine().Frame(kQuarter);
  // One frame longer than the shrink takes, so the panel is hidden before the next bonus begins.
  b.engine().Frame(kQuarter);
  ASSERT_FALSE(b.panel().ActiveSelf());

  b.bench.hub().BonusStarted.Raise(BonusTypes::DoublePoint);
  EXPECT_EQ(Label(b), "Double Income");
  EXPECT_EQ(b.countDowner().CurrentTimer(), 0.f);
  b.engine().Frame(0.1f);
  EXPECT_GT(PanelScale(b), 0.f);
  EXPECT_LT(PanelScale(b), 1.f);
  // One frame of 0.1 s out of 20 s leaves 0.995; time left over from the first bonus would give
  // less.
  EXPECT_FLOAT_EQ(Fill(b), (20.f - 0.1f) / 20.f) << "counting from full again";
}

// A bonus can start while the last one's panel is still shrinking away (an offer made the frame
// after the end, a ball already at the catcher). The new bonus keeps its panel: it grows back to
// full size and stays on show, draining, until its own end.
TEST(RunningBonusPanel, ABonusStartedWhileThePanelShrinksKeepsThePanelOnShow) {
  BonusBench b(1);
  b.Step(2);
  b.bench.hub().BonusStarted.Raise(BonusTypes::FreeBalls);
  while (b.Heard("BonusEnded").empty()) b.engine().Frame(kQuarter);
  // Short enough to stop partway through the shrink, with the panel still active.
  b.engine().Frame(0.05f);
  ASSERT_TRUE(b.panel().ActiveSelf()) << "mid-shrink";
  ASSERT_LT(PanelScale(b), 1.f);

  b.bench.hub().BonusStarted.Raise(BonusTypes::DoublePoint);
  // Eight frames make 0.4 s, longer than what was left of the old shrink, so a leftover shrink
  // that still hid the panel would be caught here.
  for (int frame = 0; frame < 8; ++frame) {
    b.engine().Frame(0.05f);
    ASSERT_TRUE(b.panel().ActiveSelf()) << "frame " << frame << " of the second bonus";
  }
  EXPECT_EQ(PanelScale(b), 1.f) << "grown back to full size";
  EXPECT_FLOAT_EQ(Fill(b), (20.f - 0.4f) / 20.f) << "draining for the second bonus";
  EXPECT_EQ(Label(b), "Double Income");
}

TEST(RunningBonusPanel, StopTimerHoldsTheFillWhereItIs) {
  BonusBench b(1);
  b.Step(2);
  b.bench.hub().BonusStarted.Raise(BonusTypes::DoublePoint);
  // 20 quarter frames are 5 s of the 20 s bonus, so the fill is held well away from both full and
  // empty.
  for (int i = 0; i < 20; ++i) b.engine().Frame(kQuarter);
  const float held = Fill(b);
  b.countDowner().StopTimer();
  for (int i = 0; i < 20; ++i) b.engine().Frame(kQuarter);
  EXPECT_EQ(Fill(b), held);
  EXPECT_FALSE(b.countDowner().IsCounting());
  // The counter goes back to 0 although the fill stays, so the held fill cannot be worked out from
  // the counter after a stop.
  EXPECT_EQ(b.countDowner().CurrentTimer(), 0.f);
}

}  // namespace
