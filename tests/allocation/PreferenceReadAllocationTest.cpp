// Watches the global operator new of this program (which is why it is a program of its own)
// while stored values are read: a key holding a string of any length (an older build or a hand
// edit put it under a key the game reads as a number) must not be copied on every read, or a
// level read on every purchase costs a copy of the whole string.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/CheckedPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/WatchedNew.h"

namespace {

using engine::CheckedPrefs;
using engine::PreferenceStore;
using engine::Prefs;

constexpr std::size_t kLongText = 4 * 1024 * 1024;
// A log line, the key, a node of the warned set: small things only.
constexpr std::size_t kFewHundredBytes = 1024;

TEST(PreferenceReadAllocation, ReadingAKeyThatHoldsALongStringAsANumberCopiesNoneOfIt) {
  testing_support::TempFolder temp;
  testing_support::LogCapture log;
  for (const bool inMemory : {false, true}) {
    SCOPED_TRACE(inMemory ? "in memory" : "file");
    auto store = inMemory ? PreferenceStore::OpenInMemory() : PreferenceStore::Open(temp / "prefs.sqlite3");
    Prefs::Use(store.get());
    ASSERT_TRUE(store->SetString("Board", std::string(kLongText, 'x')));
    CheckedPrefs::IntInRange("Board", 1, 1, 5);  // the warning, once
    watched_new::largest = 0;
    watched_new::watching = true;
    const int level = CheckedPrefs::IntInRange("Board", 1, 1, 5);
    const float money = CheckedPrefs::Finite("Board", 0.f);
    const int plain = store->GetInt("Board", 1);
    const bool has = store->HasKey("Board");
    watched_new::watching = false;
    Prefs::Use(nullptr);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(money, 0.f);
    EXPECT_EQ(plain, 1);
    EXPECT_TRUE(has);
    EXPECT_LT(watched_new::largest, kFewHundredBytes);
  }
}

}  // namespace
