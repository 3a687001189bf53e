/*
 * Checks a decaying wave that starts and ends at zero, swings out and back as often as the vibrato
 * says and shrinks as 1 - t. The tests pin its exact ends, the height of each swing's peak and the
 * number of times it passes through zero.
 */
#include <gtest/gtest.h>

#include "platform/tween/PunchWave.h"

using engine::PunchWave;

namespace {

TEST(PunchWave, IsExactlyZeroAtAndBeyondBothEnds) {
  // The comparison has no tolerance, because a remainder at t = 1 would leave a punched value off
  // its start.
  for (int vibrato : {1, 3, 10})
    for (float elasticity : {0.f, 0.5f, 1.f})
      for (float t : {-1.f, 0.f, 1.f, 1.5f}) EXPECT_EQ(PunchWave(t, vibrato, elasticity), 0.f);
}

// Lobe k (from 0) peaks at t = (2k + 1) / (4v): outward lobes at full decayed height, return
// lobes scaled by the elasticity.
TEST(PunchWave, LeavesTowardsThePunchThenSwingsBackByTheElasticityAndDecays) {
  struct Case {
    int vibrato;
    float elasticity;
  };
  for (const Case c : {Case{1, 1}, Case{3, 0.5f}, Case{10, 1}, Case{4, 0}}) {
    SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << ", elasticity " << c.elasticity);
    const int lobes = 2 * c.vibrato;
    float previousOutward = 2;
    for (int k = 0; k < lobes; ++k) {
      // With vibrato 3 and elasticity 0.5, lobe 1 peaks at t = 3/12 = 0.25 with height -0.5 * 0.75
      // = -0.375.
      const float t = static_cast<float>(2 * k + 1) / static_cast<float>(4 * c.vibrato);
      const float height = k % 2 == 0 ? 1 - t : -c.elasticity * (1 - t);
      EXPECT_NEAR(PunchWave(t, c.vibrato, c.elasticity), height, 1e-5f) << "lobe " << k;
      if (k % 2 == 0) {
        EXPECT_LT(height, previousOutward) << "each swing out is smaller than the last";
        previousOutward = height;
      }
    }
    EXPECT_NEAR(PunchWave(0.25f / c.vibrato, c.vibrato, c.elasticity), 1 - 0.25f / c.vibrato, 1e-5f)
        << "the first swing reaches nearly the whole punch";
  }
}

TEST(PunchWave, CrossesTheStartTwiceVibratoLessOneTimesUnlessItHasNoElasticity) {
  for (int vibrato : {1, 2, 5, 10}) {
    for (float elasticity : {0.f, 0.3f, 1.f}) {
      int crossings = 0;
      bool everBelow = false;
      // Sampled just after 0, since the wave is exactly 0 at the start and would have no sign to
      // compare.
      float previous = PunchWave(1e-5f, vibrato, elasticity);
      for (int i = 1; i < 20000; ++i) {
        const float value = PunchWave(static_cast<float>(i) / 20000, vibrato, elasticity);
        everBelow = everBelow || value < 0;
        if ((previous > 0 && value < 0) || (previous < 0 && value > 0)) ++crossings;
        // A sample of exactly 0 is passed over, or a crossing that lands on one would go
        // uncounted.
        if (value != 0) previous = value;
      }
      SCOPED_TRACE(testing::Message() << "vibrato " << vibrato << ", elasticity " << elasticity);
      if (elasticity == 0) {
        EXPECT_FALSE(everBelow) << "without elasticity it never passes back over the start";
      } else {
        // 2v lobes of alternating sign have 2v - 1 changes between them: 9 for vibrato 5.
        EXPECT_EQ(crossings, 2 * vibrato - 1);
      }
    }
  }
}

}  // namespace
