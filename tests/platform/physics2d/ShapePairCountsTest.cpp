/*
 * Drives a table of counts, keyed by two indices, side by side with a std::map that serves as the
 * model. A seeded random run of increments and decrements goes to both, and each returned count
 * must match the model's, with a comparison over all pairs at intervals. A second test pins down
 * the edge cases by hand: a decrement of an unknown pair, and the same indices swapped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "platform/physics2d/ShapePairCounts.h"

namespace {

using engine::ShapePairCounts;
using Pair = std::pair<std::uint64_t, std::uint64_t>;

void ExpectSame(const ShapePairCounts& counts, const std::map<Pair, int>& expected, std::uint64_t colliders,
                int operation) {
  // The scan below reads only pairs with low < high, so the size is what reveals an entry left
  // behind at zero or under some other key.
  ASSERT_EQ(counts.Size(), expected.size()) << "after operation " << operation;
  for (std::uint64_t low = 0; low < colliders; ++low)
    for (std::uint64_t high = low + 1; high < colliders; ++high) {
      const auto found = expected.find({low, high});
      ASSERT_EQ(counts.CountOf(low, high), found == expected.end() ? 0 : found->second)
          << "pair " << low << "-" << high << " after operation " << operation;
    }
}

// Pairs of colliders touching by several shape pairs come and go in any order, the table
// growing and pulling probe runs together as they leave: every count stays what it was told.
TEST(ShapePairCounts, KeepsEveryPairsCountThroughGrowthAndRemovalInAnyOrder) {
  constexpr std::uint64_t kColliders = 40;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint64_t> collider(0, kColliders - 1);
  std::uniform_int_distribution<int> coin(0, 2);
  ShapePairCounts counts;
  std::map<Pair, int> expected;
  for (int operation = 0; operation < 3000; ++operation) {
    std::uint64_t a = collider(random), b = collider(random);
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    // The coin gives 0, 1 or 2, so about one operation in three is a decrement and the table grows
    // on balance.
    const int delta = coin(random) == 0 ? -1 : +1;
    // operator[] inserts a zero for a missing pair, so a decrement there gives max(0, -1) = 0 and
    // the entry is erased again. The reference dies with that erase, hence the fresh find below.
    int& want = expected[{a, b}];
    want = std::max(0, want + delta);
    if (want == 0) expected.erase({a, b});
    const int got = counts.Add(a, b, delta);
    const auto found = expected.find({a, b});
    ASSERT_EQ(got, found == expected.end() ? 0 : found->second) << "operation " << operation;
    // A full comparison reads 40 * 39 / 2 = 780 pairs, too many to repeat after every operation.
    if (operation % 250 == 0) ExpectSame(counts, expected, kColliders, operation);
  }
  ExpectSame(counts, expected, kColliders, -1);
  // Takes each pair's whole count back in one call, so deltas beyond one step are covered too.
  for (auto [pair, count] : std::map<Pair, int>(expected)) counts.Add(pair.first, pair.second, -count);
  EXPECT_EQ(counts.Size(), 0u) << "each pair ended as often as it began";
}

TEST(ShapePairCounts, AnEndOfAPairNeverCountedReadsZeroAndLeavesNothing) {
  ShapePairCounts counts;
  EXPECT_EQ(counts.Add(3, 9, -1), 0);
  EXPECT_EQ(counts.Size(), 0u);
  EXPECT_EQ(counts.Add(3, 9, +1), 1);
  EXPECT_EQ(counts.Add(9, 3, +1), 1) << "the order of the two indices is the caller's to settle";
  EXPECT_EQ(counts.Size(), 2u);
}

}  // namespace
