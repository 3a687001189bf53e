/*
 * Checks the frame rate settings, the sleep time worked out from them, and the pacer that does the
 * sleeping. Target and vsync count are static settings; PacingSeconds combines them with the
 * display's refresh rate and whether vsync is in effect, and a result of 0 means the loop does not
 * sleep. The first two tests only compare values, while the last one measures real time.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/window/FramePacer.h"
#include "platform/window/FrameRate.h"
#include "support/LogCapture.h"

using engine::FrameRate;

namespace {

// The settings outlive a test, so they are reset on both sides of it.
class FrameRateTest : public ::testing::Test {
 protected:
  FrameRateTest() { FrameRate::Reset(); }
  ~FrameRateTest() override { FrameRate::Reset(); }
  testing_support::LogCapture log;
};

TEST_F(FrameRateTest, RefusesTargetsAndVSyncCountsOutOfRangeNamingThemAndKeepsTheSetting) {
  EXPECT_EQ(FrameRate::Target(), 60);
  EXPECT_EQ(FrameRate::VSyncCount(), 1);
  for (const int bad : {0, -2, 1001}) {
    EXPECT_FALSE(FrameRate::SetTarget(bad)) << bad;
    EXPECT_EQ(FrameRate::Target(), 60);
  }
  for (const int bad : {-1, 5}) {
    EXPECT_FALSE(FrameRate::SetVSyncCount(bad)) << bad;
    EXPECT_EQ(FrameRate::VSyncCount(), 1);
  }
  // One error per refused value, in the order tried: 0, -2, 1001, -1, 5. Index 2 is therefore 1001
  // and index 4 is 5.
  ASSERT_EQ(log.Errors().size(), 5u);
  EXPECT_NE(log.Errors()[2].find("got 1001"), std::string::npos) << log.Errors()[2];
  EXPECT_NE(log.Errors()[4].find("got 5"), std::string::npos) << log.Errors()[4];
  EXPECT_TRUE(FrameRate::SetTarget(FrameRate::kUnlimited));
  EXPECT_TRUE(FrameRate::SetVSyncCount(0));
  EXPECT_EQ(FrameRate::Target(), -1);
  EXPECT_EQ(FrameRate::VSyncCount(), 0);
}

TEST_F(FrameRateTest, TheLoopSleepsOnlyWhereTheDisplaysOwnWaitFallsShort) {
  struct Case {
    const char* what;
    int target, vsyncCount, refreshHz;
    bool vsyncInEffect;
    double pacing;
  };
  // A target needs a sleep only when it is clearly slower than the display: 30 on 60 Hz sleeps to
  // 1/30 s, but 60 on 59 Hz does not.
  const Case cases[] = {
      {"60 on a 60 Hz display with vsync: the display paces", 60, 1, 60, true, 0},
      {"60 on a 59 Hz panel with vsync: still the display", 60, 1, 59, true, 0},
      {"30 on a 60 Hz display with vsync: the loop halves it", 30, 1, 60, true, 1.0 / 30},
      {"every other refresh of 60 Hz", FrameRate::kUnlimited, 2, 60, true, 2.0 / 60},
      {"unlimited with vsync: the display paces", FrameRate::kUnlimited, 1, 144, true, 0},
      {"unlimited, vsync asked but not in effect: sleep to the refresh", FrameRate::kUnlimited, 1, 75, false, 1.0 / 75},
      {"60 with vsync off", 60, 0, 144, false, 1.0 / 60},
      {"60 where vsync is not in effect (software renderer)", 60, 1, 60, false, 1.0 / 60},
      {"unlimited with vsync off: flat out", FrameRate::kUnlimited, 0, 60, false, 0},
      {"unlimited, refresh unknown, vsync in effect", FrameRate::kUnlimited, 1, 0, true, 0},
      {"120 on a 60 Hz display with vsync: the display is the limit", 120, 1, 60, true, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(FrameRate::SetTarget(c.target));
    ASSERT_TRUE(FrameRate::SetVSyncCount(c.vsyncCount));
    EXPECT_NEAR(FrameRate::PacingSeconds(c.refreshHz, c.vsyncInEffect), c.pacing, 1e-9) << c.what;
  }
}

TEST_F(FrameRateTest, ThePacerHoldsEachFrameToTheTargetAndStepsAsideWhenUnpaced) {
  ASSERT_TRUE(FrameRate::SetTarget(200));
  ASSERT_TRUE(FrameRate::SetVSyncCount(0));
  engine::FramePacer pacer;
  const auto began = std::chrono::steady_clock::now();
  // Eleven waits make ten gaps of 1/200 s, 50 ms in all; the check allows 1 ms less. It sets no
  // upper limit, since a busy machine can wake the thread late.
  for (int frame = 0; frame <= 10; ++frame) pacer.Wait(60, false);  // the first sets the rhythm
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_GE(took, 10 / 200.0 - 1e-3) << "ten paced frames at 200 a second";

  ASSERT_TRUE(FrameRate::SetTarget(FrameRate::kUnlimited));
  pacer.Wait(60, false);
  // A deadline that is not in the future means the unpaced wait left no sleep pending from the
  // earlier 200 a second.
  EXPECT_LE(pacer.NextDeadline(), std::chrono::steady_clock::now()) << "nothing to wait for";
}

}  // namespace
