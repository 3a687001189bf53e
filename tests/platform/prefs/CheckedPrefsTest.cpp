/*
 * Checks that preferences read through CheckedPrefs come back usable whatever the store holds, and
 * that each bad value is logged once. Most cases plant a row directly in the SQLite file, read it
 * twice through the static Prefs access, and compare both the result and the captured log. Numbers
 * out of range move to the nearest end, while values that are not finite or have the wrong type
 * give the caller's default.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/CheckedPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::CheckedPrefs;
using engine::PreferenceStore;
using engine::Prefs;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::LogCapture;
using testing_support::TempFolder;

constexpr int kMostInt = std::numeric_limits<int>::max();

// A store file whose rows a case writes with SQL, as a hand edit or another build would.
class CheckedPrefsTest : public testing::Test {
 protected:
  // Prefs is pointed at this test's store through a raw pointer, which TearDown clears before the
  // store member is destroyed.
  void SetUp() override { Prefs::Use(store_.get()); }
  void TearDown() override { Prefs::Use(nullptr); }

  // Writes through a second connection while the store is open. `value` is pasted in as an SQL
  // expression, so strings bring their own quotes and a case can use a function call or a literal
  // that no setter would accept.
  void StoreRow(const std::string& key, const std::string& kind, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO preferences VALUES ('" + key + "', '" + kind + "', " + value + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }

  // Declaration order matters: the file path needs the folder and the store needs the path.
  // Destruction runs in reverse, so the store goes before its folder.
  TempFolder temp_;
  std::filesystem::path file_ = temp_ / "prefs.sqlite3";
  std::unique_ptr<PreferenceStore> store_ = PreferenceStore::Open(file_);
  LogCapture log_;
};

TEST_F(CheckedPrefsTest, IntsOutsideTheRangeOrAnIntReadAsTheNearestEnd) {
  struct Case {
    const char* stored;  // SQL literal, or nullptr for no row
    int min, max;
    int expected;
    std::vector<std::string> warnings;
  };
  // 8589934592 is 2 to the power 33, whose low 32 bits are all zero. A plain cast to int would
  // read it as 0 and report it as too low, so the range of int has to be checked on the wide
  // value.
  const Case cases[] = {
      {nullptr, 1, 5, 2, {}},
      {"3", 1, 5, 3, {}},
      {"1", 1, 5, 1, {}},
      {"5", 1, 5, 5, {}},
      {"0", 1, 5, 1, {"Stored value \"k\" is 0, below 1; using 1"}},
      {"6", 1, 5, 5, {"Stored value \"k\" is 6, above 5; using 5"}},
      {"8589934592", 1, kMostInt, kMostInt,
       {"Stored value \"k\" is 8589934592, which does not fit an int; using 2147483647"}},
      {"-8589934592", 1, kMostInt, 1, {"Stored value \"k\" is -8589934592, which does not fit an int; using 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no row");
    store_->DeleteAll();
    if (c.stored) StoreRow("k", "int", c.stored);
    // Cleared after the row is planted, so that only the reads below can add lines.
    log_.Clear();
    EXPECT_EQ(CheckedPrefs::IntInRange("k", 2, c.min, c.max), c.expected);
    // The second read must give the same number without a second warning.
    EXPECT_EQ(CheckedPrefs::IntInRange("k", 2, c.min, c.max), c.expected);
    EXPECT_EQ(log_.Warnings(), c.warnings) << "once per key and value";
  }
}

TEST_F(CheckedPrefsTest, AmountsMustBeFiniteAndAtLeastZero) {
  struct Case {
    const char* stored;
    float expected;
    std::vector<std::string> warnings;
  };
  // SQLite reads 1e999 as infinity, too large for a double, while 3.0e38 still fits a float. Minus
  // infinity gives the default 4 and not 0, so finiteness is tested before the lower bound.
  const Case cases[] = {
      {"12.25", 12.25f, {}},
      {"0.0", 0.f, {}},
      {"3.0e38", 3.0e38f, {}},
      {"1e999", 4.f, {"Stored value \"money\" is inf, not finite; using 4"}},
      {"-1e999", 4.f, {"Stored value \"money\" is -inf, not finite; using 4"}},
      {"-0.5", 0.f, {"Stored value \"money\" is -0.5, below 0; using 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_->DeleteAll();
    StoreRow("money", "float", c.stored);
    log_.Clear();
    EXPECT_EQ(CheckedPrefs::FiniteAmount("money", 4.f), c.expected);
    EXPECT_EQ(CheckedPrefs::FiniteAmount("money", 4.f), c.expected);
    EXPECT_EQ(log_.Warnings(), c.warnings);
  }
}

// A key of the game's progress that holds another type (an older build, a hand edit) reads as
// the default, as the store's getters do, but never silently: the value it holds is named.
TEST_F(CheckedPrefsTest, AKeyHoldingAnotherTypeIsNamedWithWhatItHolds) {
  struct Case {
    const char* kind;
    const char* stored;  // SQL literal
    bool readAsInt;      // IntInRange, else FiniteAmount
    std::string warning;
  };
  // The float 3.0 would be within 1 to 5, so it is refused for its type alone. In quoted strings
  // the double quote, the line break and each byte outside plain ASCII become a question mark:
  // char(233) takes two bytes in UTF-8 and so gives two. The string of 100 characters is cut to 40
  // and marked with dots.
  const Case cases[] = {
      {"int", "5000", false, "Stored value \"k\" is the int 5000, not a float; using 4"},
      {"string", "'5000'", false, "Stored value \"k\" is the string \"5000\", not a float; using 4"},
      {"float", "3.0", true, "Stored value \"k\" is the float 3, not an int; using 2"},
      {"string", "'three'", true, "Stored value \"k\" is the string \"three\", not an int; using 2"},
      {"string", "'a\"b' || char(10) || 'c' || char(233)", true,
       "Stored value \"k\" is the string \"a?b?c??\", not an int; using 2"},
      {"string", "printf('%.100c', 'x')", true,
       "Stored value \"k\" is the string \"" + std::string(40, 'x') + "\"..., not an int; using 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_->DeleteAll();
    StoreRow("k", c.kind, c.stored);
    log_.Clear();
    for (int read = 0; read < 2; ++read) {
      if (c.readAsInt)
        EXPECT_EQ(CheckedPrefs::IntInRange("k", 2, 1, 5), 2);
      else
        EXPECT_EQ(CheckedPrefs::FiniteAmount("k", 4.f), 4.f);
    }
    EXPECT_THAT(log_.Warnings(), ElementsAre(c.warning)) << "once";
  }
  store_->DeleteAll();
  log_.Clear();
  EXPECT_EQ(CheckedPrefs::IntInRange("k", 2, 1, 5), 2);
  EXPECT_EQ(CheckedPrefs::FiniteAmount("k", 4.f), 4.f);
  // Checks all lines, not just warnings: a missing key has to log nothing whatever.
  EXPECT_THAT(log_.Lines(), IsEmpty()) << "a missing key is no news";
}

// Another bad value under the same key is news, and is reported too.
TEST_F(CheckedPrefsTest, ADifferentBadValueIsReportedAgain) {
  // 0 and 9 both lie outside 1 to 5 and warn once each. The third read finds the same 9 again and
  // adds nothing.
  store_->SetInt("k", 0);
  CheckedPrefs::IntInRange("k", 1, 1, 5);
  store_->SetInt("k", 9);
  CheckedPrefs::IntInRange("k", 1, 1, 5);
  CheckedPrefs::IntInRange("k", 1, 1, 5);
  EXPECT_THAT(log_.Warnings(), ElementsAre("Stored value \"k\" is 0, below 1; using 1",
                                           "Stored value \"k\" is 9, above 5; using 5"));
  EXPECT_THAT(log_.Errors(), IsEmpty());
}

}  // namespace
