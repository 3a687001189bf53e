/*
 * Checks that the static Prefs calls go to whichever PreferenceStore was last passed to
 * Prefs::Use, and to a shared in-memory store when that is null. Use hands back the store it
 * replaces, which lets the fixture restore it after a test. The in-memory store outlives a single
 * test, so keys written to it have to be removed again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using engine::Prefs;
using testing_support::LogCapture;
using testing_support::TempFolder;

// Puts back whatever store was installed before the test.
class PrefsTest : public testing::Test {
 protected:
  // Starting from null gives each test the fallback, whatever was installed before.
  void SetUp() override { previous_ = Prefs::Use(nullptr); }
  void TearDown() override {
    Prefs::Use(previous_);
    // Checked after the restore, so a line logged by that is caught too.
    EXPECT_THAT(log_.Lines(), testing::IsEmpty());
  }

  PreferenceStore* previous_ = nullptr;
  LogCapture log_;
  TempFolder temp_;
};

TEST_F(PrefsTest, WithNoStoreInstalledCallsUseAProcessWideMemoryStore) {
  EXPECT_TRUE(Prefs::Current().IsInMemory());
  EXPECT_EQ(&Prefs::Current(), &Prefs::Current());
  ASSERT_TRUE(Prefs::SetInt("prefs-test.fallback", 11));
  EXPECT_EQ(Prefs::GetInt("prefs-test.fallback"), 11);
  EXPECT_TRUE(Prefs::HasKey("prefs-test.fallback"));
  Prefs::DeleteKey("prefs-test.fallback");
  EXPECT_FALSE(Prefs::HasKey("prefs-test.fallback"));
}

TEST_F(PrefsTest, CallsGoToTheInstalledStoreUntilItIsRemoved) {
  ASSERT_TRUE(Prefs::SetString("prefs-test.owner", "fallback"));
  auto store = PreferenceStore::Open(temp_ / "prefs.sqlite3");
  EXPECT_EQ(Prefs::Use(store.get()), nullptr);
  EXPECT_EQ(&Prefs::Current(), store.get());

  EXPECT_FALSE(Prefs::HasKey("prefs-test.owner"));
  ASSERT_TRUE(Prefs::SetInt("lives", 3));
  ASSERT_TRUE(Prefs::SetFloat("zoom", 1.25f));
  ASSERT_TRUE(Prefs::SetString("prefs-test.owner", "file"));
  EXPECT_EQ(store->GetInt("lives"), 3);
  EXPECT_EQ(Prefs::GetFloat("zoom"), 1.25f);
  // zoom holds a float, so reading it as an int yields the default passed in, not 1.
  EXPECT_EQ(Prefs::GetInt("zoom", -1), -1);
  EXPECT_EQ(Prefs::GetString("missing", "def"), "def");

  EXPECT_EQ(Prefs::Use(nullptr), store.get());
  EXPECT_EQ(Prefs::GetString("prefs-test.owner"), "fallback");
  EXPECT_FALSE(Prefs::HasKey("lives"));
  Prefs::DeleteAll();  // empties the fallback only
  EXPECT_FALSE(Prefs::HasKey("prefs-test.owner"));

  // Already uninstalled above, so Prefs is not left pointing at a destroyed store.
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(temp_ / "prefs.sqlite3")->GetString("prefs-test.owner"), "file");
}

}  // namespace
