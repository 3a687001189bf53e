/*
 * Pins down the ranges, repeatability and spread of the engine's Random. Its state is shared by
 * static calls, so each test seeds it first and the statistical checks see the same draws on every
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/random/Random.h"

using engine::Random;

namespace {

TEST(Random, IntRangeExcludesTheUpperBoundAndCoversTheRest) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
  EXPECT_EQ(Random::Range(5, 1), 5);
  for (int i = 0; i < 1000; ++i) {
    // The span here is 4294967295, so a width computed as high minus low in int would overflow.
    const int v = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(Random, FloatRangeIsClosedAndStaysInside) {
  Random::Seed(11);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Range(-1.f, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -1.f);
  EXPECT_LE(hi, 1.f);
  // About 10 of the 20000 draws should land within 0.001 of each end: 20000 * 0.001 / 2.
  EXPECT_LT(lo, -0.999f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
  const float reversed = Random::Range(3.f, 1.f);
  EXPECT_TRUE(reversed >= 1.f && reversed <= 3.f);
}

TEST(Random, SameSeedSameSequence) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);
  Random::Seed(43);
  int same = 0;
  // Unrelated sequences would agree about 50 / 1000 = 0.05 times, so 5 leaves room for chance.
  for (int i = 0; i < 50; ++i) same += Random::Range(0, 1000) == first[i];
  EXPECT_LT(same, 5);
}

TEST(Random, RotationIsAUnitQuaternionSpreadOverAllAxes) {
  Random::Seed(3);
  double sumZ = 0;
  for (int i = 0; i < 4000; ++i) {
    const auto q = Random::Rotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0, 1e-5);
    sumZ += (q * engine::Vector3{0, 0, 1}).z;
  }
  // For evenly spread axes the mean of 4000 deviates by about 0.009, well inside 0.05.
  EXPECT_NEAR(sumZ / 4000, 0.0, 0.05) << "forward axes point every way on average";
}

}  // namespace
