/*
 * Checks the easing curves as plain functions from time to progress, both running from 0 to 1. One
 * test covers the ends for all curves, one compares chosen points with the curves' formulas, and
 * one samples each curve to see whether it falls back or leaves the range. Walking all curves by
 * index relies on their enum values running from 0 to kEasingCount - 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tween/Easing.h"

using engine::Easing;
using engine::EvaluateEasing;

namespace {

Easing Nth(int i) { return static_cast<Easing>(i); }

TEST(Easing, EveryCurveMapsZeroToZeroAndOneToOneAndApproachesThemContinuously) {
  for (int i = 0; i < engine::kEasingCount; ++i) {
    const Easing e = Nth(i);
    SCOPED_TRACE(engine::EasingName(e));
    EXPECT_EQ(EvaluateEasing(e, 0), 0.f);
    EXPECT_EQ(EvaluateEasing(e, 1), 1.f);
    EXPECT_EQ(EvaluateEasing(e, -0.5f), 0.f) << "times before the start clamp to it";
    EXPECT_EQ(EvaluateEasing(e, 1.5f), 1.f) << "times past the end clamp to it";
    // NaN is neither below 0 nor above 1, so range checks alone can let it through; it has to give
    // the start value.
    EXPECT_EQ(EvaluateEasing(e, NAN), 0.f);
    // The fixed endpoints must not hide a curve that jumps to them.
    EXPECT_NEAR(EvaluateEasing(e, 1e-4f), 0.f, 0.01f);
    EXPECT_NEAR(EvaluateEasing(e, 1 - 1e-4f), 1.f, 0.01f);
  }
}

TEST(Easing, CurvesHaveTheirTextbookValues) {
  const float c1 = 1.70158f;
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    Easing easing;
    float t;
    float expected;
  };
  // Piecewise curves have a row in each piece: the four OutBounce times fall in the stretches
  // split at 1/2.75, 2/2.75 and 2.5/2.75. At 0.5 the second one gives 7.5625 * (0.5 - 1.5/2.75)^2
  // + 0.75 = 0.765625. InBack at 0.5 comes to about -0.088, below its start.
  const Case cases[] = {
      {Easing::Linear, 0.3f, 0.3f},
      {Easing::InQuad, 0.5f, 0.25f},
      {Easing::OutQuad, 0.5f, 0.75f},
      {Easing::OutQuad, 0.25f, 0.4375f},
      {Easing::InOutQuad, 0.25f, 0.125f},
      {Easing::InOutQuad, 0.75f, 0.875f},
      {Easing::InCubic, 0.5f, 0.125f},
      {Easing::OutCubic, 0.5f, 0.875f},
      {Easing::InOutCubic, 0.25f, 0.0625f},
      {Easing::InOutCubic, 0.75f, 0.9375f},
      {Easing::InSine, 0.5f, 1 - std::cos(pi / 4)},
      {Easing::OutSine, 0.5f, std::sin(pi / 4)},
      {Easing::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
      {Easing::InBack, 0.5f, 0.25f * ((c1 + 1) * 0.5f - c1)},
      {Easing::OutBack, 0.5f, 1 + 0.25f * (-(c1 + 1) * 0.5f + c1)},
      {Easing::OutElastic, 0.5f, 1 + std::exp2(-5.f) * 0.5f},  // sin(4.25 * 2pi/3) = 1/2
      {Easing::OutElastic, 0.1f, 1 + 0.5f * std::sin((1 - 0.75f) * 2 * pi / 3)},
      {Easing::OutBounce, 0.2f, 7.5625f * 0.04f},
      {Easing::OutBounce, 0.5f, 0.765625f},
      {Easing::OutBounce, 0.8f,
       7.5625f * (0.8f - 2.25f / 2.75f) * (0.8f - 2.25f / 2.75f) + 0.9375f},
      {Easing::OutBounce, 0.95f,
       7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEasing(c.easing, c.t), c.expected, 1e-5f)
        << engine::EasingName(c.easing) << " at " << c.t;
}

TEST(Easing, OvershootAndMonotonyFollowTheCurveFamily) {
  struct Case {
    Easing easing;
    bool monotonic;
    bool dipsBelowZero;
    bool overshootsOne;
  };
  const Case cases[] = {
      {Easing::Linear, true, false, false},     {Easing::InQuad, true, false, false},
      {Easing::OutQuad, true, false, false},    {Easing::InOutQuad, true, false, false},
      {Easing::InCubic, true, false, false},    {Easing::OutCubic, true, false, false},
      {Easing::InOutCubic, true, false, false}, {Easing::InSine, true, false, false},
      {Easing::OutSine, true, false, false},    {Easing::InOutSine, true, false, false},
      {Easing::InBack, false, true, false},     {Easing::OutBack, false, false, true},
      {Easing::OutElastic, false, false, true}, {Easing::OutBounce, false, false, false},
  };
  // Adding a curve without a row here stops the build.
  static_assert(std::size(cases) == engine::kEasingCount, "every curve has a row");
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EasingName(c.easing));
    bool monotonic = true;
    float lowest = 0, highest = 0, previous = 0;
    for (int i = 1; i <= 1000; ++i) {
      const float value = EvaluateEasing(c.easing, static_cast<float>(i) / 1000);
      // The slack lets rounding between neighbouring samples pass; a real fall, as between the
      // bounces of OutBounce, is far larger.
      monotonic = monotonic && value >= previous - 1e-6f;
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
      previous = value;
    }
    EXPECT_EQ(monotonic, c.monotonic);
    // The threshold is well above rounding error, so a curve that merely touches 0 or 1 does not
    // count as leaving the range.
    EXPECT_EQ(lowest < -1e-3f, c.dipsBelowZero) << "lowest " << lowest;
    EXPECT_EQ(highest > 1 + 1e-3f, c.overshootsOne) << "highest " << highest;
  }
}

TEST(Easing, OutQuadIsTheDefault) { EXPECT_EQ(engine::kDefaultEasing, Easing::OutQuad); }

}  // namespace
