#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using testing::IsEmpty;
using testing_support::LogCapture;
using testing_support::TempFolder;

// A store file in a fresh folder. Any error or warning a test did not expect fails it.
class PreferenceStoreTest : public testing::Test {
 protected:
  void TearDown() override {
    EXPECT_THAT(log_.Warnings(), IsEmpty());
    EXPECT_THAT(log_.Errors(), IsEmpty());
  }

  std::unique_ptr<PreferenceStore> OpenStore() { return PreferenceStore::Open(file_); }

  // Drops the open store and opens the file again, so reads come from disk.
  void Reopen(std::unique_ptr<PreferenceStore>& store) {
    store.reset();
    store = OpenStore();
    ASSERT_FALSE(store->IsInMemory());
  }

  LogCapture log_;
  TempFolder temp_;
  std::filesystem::path file_ = temp_ / "prefs.sqlite3";
};

// A second, raw connection to the same file: sees only what the store has committed.
class RawConnection {
 public:
  explicit RawConnection(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
  }
  ~RawConnection() { sqlite3_close(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

  std::string QueryText(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    std::string result = "<no row>";
    if (sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopeningExactly) {
  const std::vector<int> ints = {
      0, 1, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::vector<float> floats = {0.1f,
                                     -3.5f,
                                     1e-30f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -0.0f};
  const std::vector<std::string> strings = {"", "windowed",
                                            "Gr\xC3\xBC\xC3\x9F"
                                            "e \xF0\x9F\x8E\xAF",
                                            std::string("nul\0inside", 10),
                                            std::string(20000, 'x')};
  auto store = OpenStore();
  ASSERT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->File(), file_);
  for (std::size_t i = 0; i < ints.size(); ++i)
    ASSERT_TRUE(store->SetInt("int" + std::to_string(i), ints[i]));
  for (std::size_t i = 0; i < floats.size(); ++i)
    ASSERT_TRUE(store->SetFloat("float" + std::to_string(i), floats[i]));
  for (std::size_t i = 0; i < strings.size(); ++i)
    ASSERT_TRUE(store->SetString("string" + std::to_string(i), strings[i]));

  Reopen(store);
  for (std::size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), ints[i]) << i;
  for (std::size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(Bits(store->GetFloat("float" + std::to_string(i), 7.0f)), Bits(floats[i]))
        << floats[i];
  for (std::size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(store->GetString("string" + std::to_string(i), "default"), strings[i]) << i;
}

TEST_F(PreferenceStoreTest, SettingAgainReplacesTheValueAndTheType) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("volume", 3));
  ASSERT_TRUE(store->SetInt("volume", 8));
  ASSERT_TRUE(store->SetInt("speed", 1));
  ASSERT_TRUE(store->SetString("speed", "fast"));
  Reopen(store);
  EXPECT_EQ(store->GetInt("volume"), 8);
  EXPECT_EQ(store->GetInt("speed", -1), -1);
  EXPECT_EQ(store->GetString("speed"), "fast");
}

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefault) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("present", 5));
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetFloat("absent"), 0.0f);
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_EQ(store->GetInt("absent", -9), -9);
  EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("absent"));
}

// A getter of the wrong type never converts: "12" is not the int 12, 1.0 is not the int 1.
TEST_F(PreferenceStoreTest, ReadingAKeyWithAnotherTypesGetterGivesTheDefault) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("int", 12));
  ASSERT_TRUE(store->SetFloat("float", 1.0f));
  ASSERT_TRUE(store->SetString("string", "12"));
  Reopen(store);
  EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("int", "def"), "def");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float", "def"), "def");
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
  // ...while the right getter still sees each one.
  EXPECT_EQ(store->GetInt("int"), 12);
  EXPECT_EQ(store->GetFloat("float"), 1.0f);
  EXPECT_EQ(store->GetString("string"), "12");
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAllPersist) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetFloat("b", 2.0f));
  ASSERT_TRUE(store->SetString("c", "3"));
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->HasKey("c"));
  store->DeleteKey("b");
  store->DeleteKey("never-set");
  Reopen(store);
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
  store->DeleteAll();
  Reopen(store);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  ASSERT_TRUE(store->SetInt("a", 4));  // the store still works after being emptied
  EXPECT_EQ(store->GetInt("a"), 4);
}

// Keys go to SQLite as bound parameters: quotes, SQL, wildcards and bytes are just key text,
// and keys that differ in any byte are different keys.
TEST_F(PreferenceStoreTest, KeysWithQuotesAndOddCharactersAreDistinctKeys) {
  const std::vector<std::string> keys = {"",
                                         "it's",
                                         "say \"hi\"",
                                         "'; DROP TABLE preferences; --",
                                         "a%b_c",
                                         "back\\slash",
                                         "new\nline",
                                         "tab\there",
                                         "Key",
                                         "key",
                                         "key ",
                                         "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
                                         "emoji \xF0\x9F\x8E\xAE",
                                         std::string("nul\0inside", 10),
                                         std::string(1000, 'k')};
  auto store = OpenStore();
  for (std::size_t i = 0; i < keys.size(); ++i)
    ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) + 100));
  Reopen(store);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
  EXPECT_FALSE(store->HasKey("aXbYc"));  // not matched as a LIKE pattern
  EXPECT_FALSE(store->HasKey("nul"));    // the part before the NUL is another key
  EXPECT_FALSE(store->HasKey("KEY"));
  store->DeleteKey("'; DROP TABLE preferences; --");
  EXPECT_FALSE(store->HasKey("'; DROP TABLE preferences; --"));
  EXPECT_TRUE(store->HasKey("it's"));
}

// What another connection can read is what a crash would leave: each set must be committed
// by the time it returns, in a WAL-mode file.
TEST_F(PreferenceStoreTest, EachSetIsCommittedToAWalFileBeforeItReturns) {
  auto store = OpenStore();
  RawConnection other(file_);
  EXPECT_EQ(other.QueryText("PRAGMA journal_mode"), "wal");
  ASSERT_TRUE(store->SetInt("coins", 250));
  EXPECT_EQ(other.QueryText("SELECT value FROM preferences WHERE key = 'coins'"), "250");
  ASSERT_TRUE(store->SetInt("coins", 251));
  EXPECT_EQ(other.QueryText("SELECT value FROM preferences WHERE key = 'coins'"), "251");
}

// The store keeps the entries of written changes for the next ones: a change must never carry
// a part of the one before it (its key, its value or its type, a deletion).
TEST_F(PreferenceStoreTest, EachChangeWritesItsOwnKeyAndValueWhateverCameBefore) {
  const std::string longKey(300, 'q');
  auto store = OpenStore();
  RawConnection other(file_);
  const auto row = [&](const std::string& key) {
    return other.QueryText("SELECT kind || ':' || value FROM preferences WHERE key = '" + key + "'");
  };
  ASSERT_TRUE(store->SetString(longKey, std::string(200, 'v')));
  ASSERT_TRUE(store->SetInt("a", 5));  // a short key after a long one, an int after a text
  EXPECT_EQ(row("a"), "int:5");
  EXPECT_EQ(row(longKey), "string:" + std::string(200, 'v'));
  store->DeleteKey("a");
  ASSERT_TRUE(store->SetFloat("b", 0.5f));  // a set after a deletion
  EXPECT_EQ(row("a"), "<no row>");
  EXPECT_EQ(row("b"), "float:0.5");
  ASSERT_TRUE(store->SetString("c", "x"));
  ASSERT_TRUE(store->SetInt(longKey, 9));
  EXPECT_EQ(row("c"), "string:x");
  EXPECT_EQ(row(longKey), "int:9");
  Reopen(store);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetFloat("b"), 0.5f);
  EXPECT_EQ(store->GetString("c"), "x");
  EXPECT_EQ(store->GetInt(longKey), 9);
}

// Reads repeated between changes are served without the file; every kind of change must
// still show at the next read, for keys first read while absent as for keys read with a value.
TEST_F(PreferenceStoreTest, RepeatedReadsFollowEveryChange) {
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("money", 7), 7);  // absent, and read as such
  ASSERT_TRUE(store->SetInt("money", 40));
  EXPECT_EQ(store->GetInt("money", 7), 40);
  ASSERT_TRUE(store->SetString("money", "forty"));
  EXPECT_EQ(store->GetInt("money", 7), 7);
  EXPECT_EQ(store->GetString("money"), "forty");
  store->DeleteKey("money");
  EXPECT_FALSE(store->HasKey("money"));
  ASSERT_TRUE(store->SetInt("money", 41));
  ASSERT_TRUE(store->SetInt("level", 3));
  EXPECT_EQ(store->GetInt("level"), 3);
  store->DeleteAll();
  EXPECT_EQ(store->GetInt("money", 7), 7);
  EXPECT_EQ(store->GetInt("level", 1), 1);
  ASSERT_TRUE(store->SetInt("level", 4));
  EXPECT_EQ(store->GetInt("level"), 4);
  EXPECT_EQ(RawConnection(file_).QueryText("SELECT value FROM preferences WHERE key = 'level'"), "4");
  EXPECT_EQ(RawConnection(file_).QueryText("SELECT value FROM preferences WHERE key = 'money'"), "<no row>");
  Reopen(store);
  EXPECT_EQ(store->GetInt("level"), 4);
  EXPECT_FALSE(store->HasKey("money"));
}

TEST_F(PreferenceStoreTest, NaNIsRefusedByNameAndTheOldValueKept) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetFloat("zoom", 1.5f));
  EXPECT_FALSE(store->SetFloat("zoom", std::nanf("")));
  EXPECT_THAT(log_.Errors(),
              testing::ElementsAre("Could not save preference \"zoom\" in \"" + file_.string() +
                                   "\": NaN is not a storable number"));
  log_.Clear();
  EXPECT_EQ(store->GetFloat("zoom"), 1.5f);
}

// Another process holding the write lock: the sets are held in memory (reads see them, no set
// waits for the lock), the file keeps its old values, one warning says so, and the next retry
// after the lock is gone writes them all back.
TEST_F(PreferenceStoreTest, SetsRefusedByALockWaitInMemoryAndAreWrittenBackTogether) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("volume", 4));
  const auto start = std::chrono::steady_clock::now();
  {
    RawConnection other(file_);
    other.Exec("BEGIN IMMEDIATE");
    for (int volume = 5; volume <= 9; ++volume) EXPECT_TRUE(store->SetInt("volume", volume));
    EXPECT_TRUE(store->SetString("it's", "x"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_THAT(log_.Warnings(),
                testing::ElementsAre("Preference store \"" + file_.string() +
                                     "\" cannot be written (database is locked); keeping this session's "
                                     "changes in memory and writing them back once it accepts writes"));
    log_.Clear();
    EXPECT_EQ(store->GetInt("volume"), 9);
    EXPECT_EQ(store->GetString("it's"), "x");
    EXPECT_EQ(other.QueryText("SELECT value FROM preferences WHERE key = 'volume'"), "4");
    store->RetryUnwritten(start + std::chrono::hours(1));
    EXPECT_TRUE(store->HasUnwritten());
    other.Exec("ROLLBACK");
  }
  // Not before the retry interval has passed since the last try.
  store->RetryUnwritten(start + std::chrono::hours(1));
  EXPECT_TRUE(store->HasUnwritten());
  store->RetryUnwritten(start + std::chrono::hours(1) + PreferenceStore::kRetryInterval);
  EXPECT_FALSE(store->HasUnwritten());
  EXPECT_THAT(log_.Lines(), testing::ElementsAre(LogCapture::Line{
                                engine::LogSeverity::Info, "Preference store \"" + file_.string() +
                                                               "\" accepts writes again; wrote back 2 changes"}));
  log_.Clear();
  // Healthy again: each set is committed before it returns.
  ASSERT_TRUE(store->SetInt("volume", 10));
  EXPECT_EQ(RawConnection(file_).QueryText("SELECT value FROM preferences WHERE key = 'volume'"), "10");
  Reopen(store);
  EXPECT_EQ(store->GetInt("volume"), 10);
  EXPECT_EQ(store->GetString("it's"), "x");
}

// A store closed while the file still refuses makes one last try, and says what is lost.
TEST_F(PreferenceStoreTest, ClosingWhileTheFileStillRefusesSaysHowManyChangesAreLost) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("volume", 4));
  RawConnection other(file_);
  other.Exec("BEGIN IMMEDIATE");
  ASSERT_TRUE(store->SetInt("volume", 5));
  ASSERT_TRUE(store->SetInt("speed", 2));
  log_.Clear();
  store.reset();
  EXPECT_THAT(log_.Errors(), testing::ElementsAre("Preference store \"" + file_.string() +
                                                  "\" still refuses writes (database is locked); 2 changes made "
                                                  "this session are lost"));
  log_.Clear();
  other.Exec("ROLLBACK");
  EXPECT_EQ(other.QueryText("SELECT value FROM preferences WHERE key = 'volume'"), "4");
}

// A group's sets are one commit: another connection sees none of them until the outermost
// group ends, the store's own reads see them at once, and then all are there.
TEST_F(PreferenceStoreTest, AGroupCommitsItsSetsTogetherWhenTheOutermostEnds) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetFloat("money", 100.f));
  RawConnection other(file_);
  const auto stored = [&](const char* key) {
    return other.QueryText(std::string("SELECT value FROM preferences WHERE key = '") + key + "'");
  };
  store->BeginGroup();
  ASSERT_TRUE(store->SetFloat("money", 70.f));
  store->BeginGroup();
  ASSERT_TRUE(store->SetInt("level", 2));
  store->DeleteKey("hint");
  store->EndGroup();
  EXPECT_EQ(stored("money"), "100.0");
  EXPECT_EQ(stored("level"), "<no row>");
  EXPECT_EQ(store->GetFloat("money"), 70.f);
  EXPECT_EQ(store->GetInt("level"), 2);
  EXPECT_TRUE(store->HasUnwritten());
  store->EndGroup();
  EXPECT_FALSE(store->HasUnwritten());
  EXPECT_EQ(stored("money"), "70.0");
  EXPECT_EQ(stored("level"), "2");
  store->EndGroup();  // one too many is ignored
  ASSERT_TRUE(store->SetInt("level", 3));
  EXPECT_EQ(stored("level"), "3");
}

// Values that do not fit an int stay readable at full width, so a check can name them.
TEST_F(PreferenceStoreTest, AWideIntReadsAsTheDefaultButItsWidthIsKept) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("Ball", 1));
  store.reset();
  RawConnection(file_).Exec("UPDATE preferences SET value = 8589934592 WHERE key = 'Ball'");
  store = OpenStore();
  EXPECT_EQ(store->GetInt("Ball", 1), 1);
  EXPECT_EQ(store->GetWideInt("Ball"), 8589934592);
  EXPECT_EQ(store->GetWideInt("absent"), std::nullopt);
}

TEST(PreferenceStoreInMemoryTest, WorksLikeAFileStoreButWritesNothing) {
  LogCapture log;
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_TRUE(store->File().empty());
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetFloat("b", 0.25f));
  ASSERT_TRUE(store->SetString("c", "three"));
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetFloat("b"), 0.25f);
  EXPECT_EQ(store->GetString("c"), "three");
  EXPECT_EQ(store->GetInt("b", -1), -1);
  // Each in-memory store is its own.
  EXPECT_FALSE(PreferenceStore::OpenInMemory()->HasKey("a"));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

}  // namespace
