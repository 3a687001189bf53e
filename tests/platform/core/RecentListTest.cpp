#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/RecentList.h"

namespace {

using engine::RecentList;

// Keeps the last four, oldest first, read by index and by iteration alike, however many came.
TEST(RecentList, KeepsTheLastValuesOldestFirstAcrossWrapping) {
  constexpr std::size_t kKept = 4;
  for (int added : {0, 1, 3, 4, 5, 8, 14}) {
    RecentList<std::string, kKept> list;
    for (int i = 0; i < added; ++i) list.Add([i](std::string& slot) { slot = "value " + std::to_string(i); });
    std::vector<std::string> expected;
    for (int i = std::max(0, added - static_cast<int>(kKept)); i < added; ++i)
      expected.push_back("value " + std::to_string(i));
    ASSERT_EQ(list.size(), expected.size()) << added << " added";
    EXPECT_EQ(list.empty(), expected.empty());
    std::vector<std::string> byIndex, byIteration;
    for (std::size_t i = 0; i < list.size(); ++i) byIndex.push_back(list[i]);
    for (const std::string& value : list) byIteration.push_back(value);
    EXPECT_EQ(byIndex, expected) << added << " added";
    EXPECT_EQ(byIteration, expected) << added << " added";
    if (!expected.empty()) {
      EXPECT_EQ(list.back(), expected.back());
    }
  }
}

// Once full, a new value is written over the oldest one's slot: the storage stays where it is.
TEST(RecentList, AFullListWritesIntoTheSlotsItHas) {
  RecentList<std::string, 3> list;
  for (int i = 0; i < 3; ++i) list.Add([](std::string& slot) { slot.assign(40, 'x'); });
  const std::string* first = &list[0];
  const char* oldestText = list[0].data();
  list.Add([](std::string& slot) { slot.assign(30, 'y'); });
  EXPECT_EQ(&list[2], first) << "the oldest slot became the newest";
  EXPECT_EQ(list[2].data(), oldestText) << "its text kept its room";
  EXPECT_EQ(list[2], std::string(30, 'y'));
}

}  // namespace
