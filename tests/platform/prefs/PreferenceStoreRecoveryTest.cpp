#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "platform/prefs/CorruptFileMover.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::CorruptFileMover;
using engine::PreferenceStore;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using testing_support::LogCapture;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool IsCompanion(const fs::path& path) {
  return path.string().ends_with("-wal") || path.string().ends_with("-shm");
}

// The files set aside beside `file` (not their -wal/-shm companions).
std::vector<fs::path> Asides(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with(prefix) && !IsCompanion(entry.path()))
      found.push_back(entry.path());
  return found;
}

void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// Writes a genuine store with enough rows to span several pages, then scribbles over the
// b-tree pages past the header page, as a failing disk or a stray write would.
void MakeDamagedStore(const fs::path& file) {
  {
    auto store = PreferenceStore::Open(file);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(file, bytes);
}

// A genuine store with one key renamed in place, so its rows are no longer in key order: every
// page is sound, but a lookup misses rows and a set adds a second row for its key, which the
// next start may not read back.
void MakeStoreOutOfKeyOrder(const fs::path& file) {
  {
    auto store = PreferenceStore::Open(file);
    for (const char* key : {"Ball", "Board", "Income", "money_new"}) store->SetInt(key, 3);
  }
  std::string bytes = ReadBytes(file);
  const std::size_t at = bytes.find("Ball");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find("Ball", at + 1), std::string::npos);
  bytes.replace(at, 4, "game");  // now sorts after "Board" and "Income"
  WriteBytes(file, bytes);
}

struct UnusableCase {
  std::string name;
  std::function<void(const fs::path&)> make;
  std::string reason;  // how the reason in the warning begins
  bool exact = true;   // whether that is the whole reason
};

// What each case leaves at the path, so we can prove it was kept byte for byte: the file, or
// for a folder the file inside it.
std::string Contents(const fs::path& path) {
  return fs::is_directory(path) ? ReadBytes(path / "inside.txt") : ReadBytes(path);
}

// Whatever sits at the store's path and cannot serve as a store is moved aside, never lost,
// with one warning naming both paths, and a fresh store starts in its place.
TEST(PreferenceStoreRecoveryTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
  const std::vector<UnusableCase> cases = {
      {"garbage bytes",
       [](const fs::path& f) { WriteBytes(f, std::string(3000, '#') + "not a database at all"); },
       "file is not a database"},
      {"a SQLite header followed by garbage",
       [](const fs::path& f) {
         WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(8000, '\x7f'));
       },
       "file is not a database"},
      {"a store with damaged pages", MakeDamagedStore, "integrity check failed: Page 2: ", false},
      {"a store whose rows are out of key order", MakeStoreOutOfKeyOrder,
       "integrity check failed: row not in PRIMARY KEY order for preferences", false},
      {"a database with another table of that name",
       [](const fs::path& f) {
         RunSql(f,
                "CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences VALUES "
                "('a', x'01')");
       },
       "table preferences has no column named key"},
      {"a folder in place of the file",
       [](const fs::path& f) {
         fs::create_directory(f);
         WriteBytes(f / "inside.txt", "keep me");
       },
       "unable to open database file"},
  };
  for (const auto& unusable : cases) {
    SCOPED_TRACE(unusable.name);
    TempFolder temp;
    const fs::path file = temp / "prefs.sqlite3";
    unusable.make(file);
    const std::string before = Contents(file);

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    ASSERT_FALSE(store->IsInMemory());
    const auto asides = Asides(file);
    ASSERT_THAT(asides, SizeIs(1));
    const fs::path& aside = asides.front();
    const std::string warningStart = "Preference store " + Quoted(file) + " was unusable (";
    const std::string warningEnd = "); moved it to " + Quoted(aside) + " and started a fresh store";
    ASSERT_THAT(log.Warnings(), SizeIs(1));
    if (unusable.exact) {
      EXPECT_EQ(log.Warnings().front(), warningStart + unusable.reason + warningEnd);
    } else {
      EXPECT_THAT(log.Warnings().front(), StartsWith(warningStart + unusable.reason));
      EXPECT_THAT(log.Warnings().front(), EndsWith(warningEnd));
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_EQ(Contents(aside), before);

    EXPECT_FALSE(store->HasKey("key1"));
    ASSERT_TRUE(store->SetInt("volume", 7));
    store.reset();
    log.Clear();
    store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("volume"), 7);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(Contents(aside), before);
  }
}

// The -wal holds data and goes aside untouched. The -shm goes along too, but it is SQLite's
// scratch index and the failed open may have rebuilt it, so only its presence is checked.
TEST(PreferenceStoreRecoveryTest, TheWalAndShmCompanionsGoAsideWithTheirFile) {
  TempFolder temp;
  const fs::path file = temp / "prefs.sqlite3";
  WriteBytes(file, "garbage main file");
  WriteBytes(temp / "prefs.sqlite3-wal", "garbage log");
  WriteBytes(temp / "prefs.sqlite3-shm", "garbage index");
  LogCapture log;
  auto store = PreferenceStore::Open(file);
  ASSERT_THAT(log.Warnings(), SizeIs(1));
  const auto asides = Asides(file);
  ASSERT_THAT(asides, SizeIs(1));
  const fs::path& aside = asides.front();
  EXPECT_EQ(log.Warnings().front(), "Preference store " + Quoted(file) +
                                        " was unusable (file is not a database); moved it to " +
                                        Quoted(aside) + " and started a fresh store");
  EXPECT_EQ(ReadBytes(aside), "garbage main file");
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "garbage log");
  EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
  // The fresh store did not pick up the old log: it is empty and works.
  EXPECT_FALSE(store->HasKey(""));
  ASSERT_TRUE(store->SetString("name", "ok"));
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(file)->GetString("name"), "ok");
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "garbage log");
}

// An empty file is what a crash right after creating the store leaves: a valid empty store.
TEST(PreferenceStoreRecoveryTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
  TempFolder temp;
  const fs::path file = temp / "prefs.sqlite3";
  WriteBytes(file, "");
  LogCapture log;
  auto store = PreferenceStore::Open(file);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_THAT(Asides(file), IsEmpty());
  EXPECT_TRUE(store->SetInt("a", 1));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

// Busy is not broken: a file another process holds locked from before the game starts is left
// alone, its progress is read all the same, and what this session changes is written back
// once the lock is gone.
TEST(PreferenceStoreRecoveryTest, AFileLockedByAnotherProcessIsReadAndWrittenBackLater) {
  TempFolder temp;
  const fs::path file = temp / "prefs.sqlite3";
  PreferenceStore::Open(file)->SetInt("volume", 3);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);

  LogCapture log;
  auto store = PreferenceStore::Open(file);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_THAT(log.Warnings(),
              ElementsAre("Preference store " + Quoted(file) +
                          " cannot be written (database is locked); keeping this session's changes in "
                          "memory and writing them back once it accepts writes"));
  EXPECT_THAT(log.Errors(), IsEmpty());
  EXPECT_THAT(Asides(file), IsEmpty());
  EXPECT_EQ(store->GetInt("volume"), 3);
  EXPECT_TRUE(store->SetInt("volume", 5));
  EXPECT_EQ(store->GetInt("volume"), 5);
  const auto later = std::chrono::steady_clock::now() + std::chrono::hours(1);
  store->RetryUnwritten(later);
  EXPECT_TRUE(store->HasUnwritten());

  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  store->RetryUnwritten(later + PreferenceStore::kRetryInterval);
  EXPECT_FALSE(store->HasUnwritten());
  store.reset();
  log.Clear();
  EXPECT_EQ(PreferenceStore::Open(file)->GetInt("volume"), 5);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

// When not even a fresh file can be made (here the folder is a plain file), the game still
// runs on what it holds in memory, says so once, touches nothing at the path, and makes the
// file once the folder is there.
TEST(PreferenceStoreRecoveryTest, WithNoFolderToWriteInTheChangesWaitInMemory) {
  TempFolder temp;
  WriteBytes(temp / "not-a-folder", "plain file");
  const fs::path file = temp / "not-a-folder" / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(file);
  EXPECT_THAT(log.Warnings(),
              ElementsAre("Preference store " + Quoted(file) +
                          " cannot be written (unable to open database file); keeping this session's "
                          "changes in memory and writing them back once it accepts writes"));
  EXPECT_THAT(log.Errors(), IsEmpty());
  EXPECT_EQ(ReadBytes(temp / "not-a-folder"), "plain file");
  ASSERT_TRUE(store->SetFloat("zoom", 2.0f));
  EXPECT_EQ(store->GetFloat("zoom"), 2.0f);

  fs::remove(temp / "not-a-folder");
  fs::create_directory(temp / "not-a-folder");
  store->RetryUnwritten(std::chrono::steady_clock::now() + std::chrono::hours(1));
  EXPECT_FALSE(store->HasUnwritten());
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(file)->GetFloat("zoom"), 2.0f);
}

// The aside name carries the time and, when that is taken, a counter; a name is only used
// when the file and both companion names are free, so nothing already set aside is replaced.
TEST(CorruptFileMoverTest, TakenNamesGetACounterAndNothingIsReplaced) {
  TempFolder temp;
  const fs::path file = temp / "prefs.sqlite3";
  const auto now = std::chrono::system_clock::now();

  WriteBytes(file, "first");
  WriteBytes(file.string() + "-wal", "first log");
  const auto first = CorruptFileMover::MoveAside(file, now);
  ASSERT_TRUE(first.aside) << first.error;
  EXPECT_EQ(first.error, "");
  EXPECT_THAT(first.aside->filename().string(),
              testing::MatchesRegex(R"(prefs\.sqlite3\.corrupt-[0-9]{8}-[0-9]{6})"));
  EXPECT_EQ(ReadBytes(*first.aside), "first");
  EXPECT_EQ(ReadBytes(first.aside->string() + "-wal"), "first log");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));

  WriteBytes(file, "second");
  const auto second = CorruptFileMover::MoveAside(file, now);
  ASSERT_TRUE(second.aside) << second.error;
  EXPECT_EQ(*second.aside, first.aside->string() + "-2");
  EXPECT_EQ(ReadBytes(*second.aside), "second");

  // A stray companion under the next name keeps that name from being used.
  WriteBytes(first.aside->string() + "-3-shm", "stray");
  WriteBytes(file, "third");
  const auto third = CorruptFileMover::MoveAside(file, now);
  ASSERT_TRUE(third.aside) << third.error;
  EXPECT_EQ(*third.aside, first.aside->string() + "-4");
  EXPECT_EQ(ReadBytes(first.aside->string() + "-3-shm"), "stray");
  EXPECT_EQ(ReadBytes(*first.aside), "first");
  EXPECT_EQ(ReadBytes(*second.aside), "second");
  EXPECT_EQ(ReadBytes(*third.aside), "third");
}

TEST(CorruptFileMoverTest, AMissingFileIsReportedNotInvented) {
  TempFolder temp;
  const auto outcome =
      CorruptFileMover::MoveAside(temp / "absent", std::chrono::system_clock::now());
  EXPECT_FALSE(outcome.aside);
  EXPECT_EQ(outcome.error, "No such file or directory");
  EXPECT_TRUE(fs::is_empty(temp.Path()));
}

}  // namespace
