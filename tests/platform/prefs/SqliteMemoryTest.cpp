#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SqliteMemory.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using engine::SqliteMemory;
using testing_support::TempFolder;

// Fills a block with a pattern that depends on where each byte is.
void Fill(void* block, std::size_t bytes, unsigned seed) {
  auto* data = static_cast<unsigned char*>(block);
  for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* block, std::size_t bytes, unsigned seed) {
  const auto* data = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < bytes; ++i)
    if (data[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  return true;
}

TEST(SqliteMemory, IsSqlitesAllocatorFromTheStartOfTheProgram) {
  EXPECT_TRUE(SqliteMemory::Installed());
  EXPECT_TRUE(SqliteMemory::Install()) << "a second call keeps it";
}

// SQLite relies on its allocator as on malloc: at least the bytes asked for, aligned for any
// value, contents kept by a resize up to the smaller size, and a block's size known.
TEST(SqliteMemory, BlocksAreAsLargeAsAskedAlignedAndKeepTheirContentsThroughResizes) {
  struct Case {
    int first, second;  // bytes at the start, bytes after the resize
  };
  const Case cases[] = {
      {1, 15},      {16, 17},   {17, 16},       {100, 5000},     {4096, 4500},  {4500, 64},
      {65536, 65537}, {70000, 65536}, {1 << 20, 100}, {200, 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second) + " bytes");
    void* block = sqlite3_malloc(c.first);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_GE(sqlite3_msize(block), static_cast<sqlite3_uint64>(c.first));
    Fill(block, static_cast<std::size_t>(c.first), 3);
    void* resized = sqlite3_realloc(block, c.second);
    ASSERT_NE(resized, nullptr);
    EXPECT_GE(sqlite3_msize(resized), static_cast<sqlite3_uint64>(c.second));
    EXPECT_TRUE(Holds(resized, static_cast<std::size_t>(std::min(c.first, c.second)), 3));
    Fill(resized, static_cast<std::size_t>(c.second), 5);  // all of it is usable
    sqlite3_free(resized);
  }
}

// A block returned is the next one of its size handed out, and two live blocks never overlap.
TEST(SqliteMemory, ReturnedBlocksAreReusedWithoutTheSystemAndLiveOnesStayApart) {
  void* a = sqlite3_malloc(48);
  void* b = sqlite3_malloc(48);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(std::abs(static_cast<char*>(a) - static_cast<char*>(b)), 48);
  Fill(b, 48, 9);
  sqlite3_free(a);
  const std::uint64_t before = SqliteMemory::SystemAllocations();
  void* again = sqlite3_malloc(40);  // the same class
  EXPECT_EQ(again, a);
  EXPECT_EQ(SqliteMemory::SystemAllocations(), before);
  Fill(again, 40, 1);
  EXPECT_TRUE(Holds(b, 48, 9)) << "writing the reused block leaves the live one alone";
  sqlite3_free(again);
  sqlite3_free(b);
}

// The point of it: once a store is warm, committing a set asks the system for no memory, on a
// file (WAL, with a checkpoint among the sets) and in memory; and every set is still committed
// before it returns, as a fresh connection to the file shows.
TEST(SqliteMemory, WarmStoresCommitSetsWithoutAskingTheSystemForMemory) {
  constexpr int kSets = 1500;  // more than one WAL checkpoint's worth
  TempFolder temp;
  for (const bool onFile : {true, false}) {
    SCOPED_TRACE(onFile ? "on a file" : "in memory");
    const auto file = temp / "prefs.sqlite3";
    std::unique_ptr<PreferenceStore> store = onFile ? PreferenceStore::Open(file) : PreferenceStore::OpenInMemory();
    ASSERT_EQ(store->IsInMemory(), !onFile);
    auto play = [&store](int from) {
      for (int i = from; i < from + kSets; ++i) {
        store->SetFloat("NewMoney", static_cast<float>(i) * 0.5f);
        store->SetInt("total_ball_key", i);
        store->GetFloat("NewMoney");
      }
    };
    play(0);
    const std::uint64_t warm = SqliteMemory::SystemAllocations();
    play(kSets);
    EXPECT_EQ(SqliteMemory::SystemAllocations(), warm);
    if (!onFile) continue;
    store.reset();
    store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetFloat("NewMoney"), static_cast<float>(2 * kSets - 1) * 0.5f);
    EXPECT_EQ(store->GetInt("total_ball_key"), 2 * kSets - 1);
  }
}

}  // namespace
