// A store file that refuses writes for a while, on real files: a full disk (a small tmpfs), a
// read-only file or folder, a lock held by another connection, unusable -wal or -shm. In every
// case the session reads the progress, the money it earns meanwhile is kept and seen by reads,
// one warning says what happened, the file is never moved aside, and once the fault is gone the
// next retry writes everything back.
//
// Each case runs in a child process without root's privileges (root would write a read-only
// file regardless), as "nobody" when the tests run as root; its failures are printed by the
// child and its exit code fails the case here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TempFolder;

constexpr const char* kMoney = "money_new";
constexpr float kStartMoney = 100.f;
constexpr int kStartBoard = 3;
constexpr int kCatches = 5;
constexpr float kCatchValue = 10.f;

// What a case works on: the data folder and the store file in it, plus anything the fault
// keeps open (a connection holding the lock).
struct Place {
  fs::path folder;
  fs::path file;
  sqlite3* holder = nullptr;
};

struct FaultCase {
  const char* name;
  // Before the session opens the store, or while it runs (the first sets are then healthy).
  bool whileOpen;
  bool needsSmallDisk;
  std::function<void(Place&)> apply;
  std::function<void(Place&)> undo;
};

std::string Suffixed(const fs::path& file, const char* suffix) { return file.string() + suffix; }

void Hold(Place& place, const char* sql) {
  ASSERT_EQ(sqlite3_open(place.file.c_str(), &place.holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(place.holder, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

void Release(Place& place) {
  sqlite3_exec(place.holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(place.holder);
  place.holder = nullptr;
}

// Fills the disk the folder is on, to the last block.
void FillDisk(Place& place) {
  std::FILE* filler = std::fopen((place.folder / "filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr) << std::strerror(errno);
  const std::vector<char> block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
  // A last few bytes a block could not take.
  while (std::FILE* rest = std::fopen((place.folder / "filler").c_str(), "ab")) {
    const bool wrote = std::fputc('x', rest) != EOF && std::fflush(rest) == 0;
    std::fclose(rest);
    if (!wrote) break;
  }
}

void Chmod(const fs::path& path, mode_t mode) { ASSERT_EQ(chmod(path.c_str(), mode), 0) << path << std::strerror(errno); }

const std::vector<FaultCase>& Cases() {
  static const std::vector<FaultCase> cases = {
      {"LockedByAnotherConnection", true, false, [](Place& p) { Hold(p, "BEGIN IMMEDIATE"); }, Release},
      {"LockedExclusivelyBeforeTheStart", false, false,
       [](Place& p) { Hold(p, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"); }, Release},
      {"ReadOnlyFile", false, false, [](Place& p) { Chmod(p.file, 0444); }, [](Place& p) { Chmod(p.file, 0644); }},
      {"ReadOnlyFolder", false, false, [](Place& p) { Chmod(p.folder, 0555); },
       [](Place& p) { Chmod(p.folder, 0755); }},
      {"ShmUnusable", false, false, [](Place& p) { fs::create_directory(Suffixed(p.file, "-shm")); },
       [](Place& p) { fs::remove(Suffixed(p.file, "-shm")); }},
      {"WalUnusable", false, false, [](Place& p) { fs::create_directory(Suffixed(p.file, "-wal")); },
       [](Place& p) { fs::remove(Suffixed(p.file, "-wal")); }},
      {"DiskFillsDuringPlay", true, true, FillDisk, [](Place& p) { fs::remove(p.folder / "filler"); }},
      {"DiskFullBeforeTheStart", false, true, FillDisk, [](Place& p) { fs::remove(p.folder / "filler"); }},
  };
  return cases;
}

std::vector<fs::path> Asides(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  return found;
}

// The session: read the progress, earn while the file refuses, then write back once it takes
// writes again.
void PlayThroughTheFault(const FaultCase& fault, Place& place) {
  {
    auto store = PreferenceStore::Open(place.file);
    ASSERT_TRUE(store->SetFloat(kMoney, kStartMoney));
    ASSERT_TRUE(store->SetInt("Board", kStartBoard));
  }
  if (!fault.whileOpen) fault.apply(place);
  LogCapture log;
  auto store = PreferenceStore::Open(place.file);
  if (fault.whileOpen) {
    ASSERT_TRUE(store->SetInt("hasPassedTut", 1));  // healthy still
    fault.apply(place);
  }
  EXPECT_EQ(store->GetFloat(kMoney), kStartMoney) << "the progress is read";
  EXPECT_EQ(store->GetInt("Board"), kStartBoard);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCatches; ++i) EXPECT_TRUE(store->SetFloat(kMoney, store->GetFloat(kMoney) + kCatchValue));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "no set waits";
  const float earned = kStartMoney + kCatches * kCatchValue;
  EXPECT_EQ(store->GetFloat(kMoney), earned) << "the wallet grows";
  ASSERT_THAT(log.Warnings(), SizeIs(1)) << testing::PrintToString(log.Errors());
  EXPECT_THAT(log.Warnings().front(), HasSubstr("\"" + place.file.string() + "\" cannot be written ("));
  EXPECT_THAT(log.Errors(), IsEmpty());
  const auto later = start + std::chrono::hours(1);
  store->RetryUnwritten(later);
  EXPECT_TRUE(store->HasUnwritten()) << "the fault is still there";
  EXPECT_THAT(log.Warnings(), SizeIs(1)) << "said once";

  fault.undo(place);
  EXPECT_TRUE(fs::is_regular_file(place.file)) << "the file is where it was";
  EXPECT_THAT(Asides(place.folder), IsEmpty());
  store->RetryUnwritten(later + PreferenceStore::kRetryInterval);
  EXPECT_FALSE(store->HasUnwritten()) << "written back";
  EXPECT_THAT(log.Errors(), IsEmpty());
  store.reset();
  log.Clear();
  store = PreferenceStore::Open(place.file);
  EXPECT_EQ(store->GetFloat(kMoney), earned);
  EXPECT_EQ(store->GetInt("Board"), kStartBoard);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

// A small disk of its own, mounted for the test and unmounted after.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at);
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string error_;
};

// Runs `body` in a child process without root's privileges (as "nobody" when the tests run as
// root, with `folder` given to it), and fails or skips the calling test by how the child ended.
// The child's own failures are printed as they happen.
void RunUnprivileged(const fs::path& temp, const fs::path& folder, const std::function<void()>& body) {
  const passwd* nobody = getpwnam("nobody");
  const bool root = geteuid() == 0;
  if (root && nobody == nullptr) GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to";
  if (root) {
    ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << std::strerror(errno);
    Chmod(temp, 0755);
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    if (root && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(77);
    body();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root's privileges to \"nobody\"";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged child reported the failures printed above";
}

class PreferenceStoreWriteBehindTest : public testing::TestWithParam<FaultCase> {};

TEST_P(PreferenceStoreWriteBehindTest, TheSessionsMoneyIsKeptAndWrittenBackOnceTheFileTakesWrites) {
  const FaultCase& fault = GetParam();
  TempFolder temp;
  Place place{temp / "data", temp / "data" / "prefs.sqlite3"};
  std::unique_ptr<SmallDisk> disk;
  if (fault.needsSmallDisk) {
    disk = std::make_unique<SmallDisk>(place.folder);
    if (!disk->Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk->Error() << ")";
  } else {
    fs::create_directories(place.folder);
  }
  RunUnprivileged(temp.Path(), place.folder, [&] { PlayThroughTheFault(fault, place); });
}

INSTANTIATE_TEST_SUITE_P(Faults, PreferenceStoreWriteBehindTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Progress this session cannot see is played on defaults in memory, and never written over,
// even once it can be seen again: `hide` makes the store unreadable, `show` undoes it.
void PlayWhileTheStoreIsHidden(const std::function<void(Place&)>& hide, const std::function<void(Place&)>& show) {
  TempFolder temp;
  Place place{temp / "data", temp / "data" / "prefs.sqlite3"};
  fs::create_directories(place.folder);
  RunUnprivileged(temp.Path(), place.folder, [&] {
    ASSERT_TRUE(PreferenceStore::Open(place.file)->SetFloat(kMoney, kStartMoney));
    hide(place);
    LogCapture log;
    auto store = PreferenceStore::Open(place.file);
    ASSERT_THAT(log.Errors(), SizeIs(1)) << testing::PrintToString(log.Warnings());
    EXPECT_THAT(log.Errors().front(), HasSubstr("\"" + place.file.string() + "\" cannot be opened ("));
    EXPECT_THAT(log.Errors().front(), HasSubstr("values held in memory that will not be saved"));
    EXPECT_THAT(log.Warnings(), IsEmpty());
    EXPECT_EQ(store->GetFloat(kMoney), 0.f);
    EXPECT_TRUE(store->SetFloat(kMoney, 5.f));
    EXPECT_EQ(store->GetFloat(kMoney), 5.f);
    show(place);
    store->RetryUnwritten(std::chrono::steady_clock::now() + std::chrono::hours(1));
    store.reset();
    EXPECT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(Asides(place.folder), IsEmpty());
    EXPECT_EQ(PreferenceStore::Open(place.file)->GetFloat(kMoney), kStartMoney);
  });
}

// A file that can be neither opened nor read holds progress this session cannot see.
TEST(PreferenceStoreUnreadableTest, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsWrittenOverIt) {
  PlayWhileTheStoreIsHidden([](Place& p) { Chmod(p.file, 0); }, [](Place& p) { Chmod(p.file, 0644); });
}

// A folder that cannot be searched hides the store rather than lacking one: the session must
// not take it for a first run.
TEST(PreferenceStoreUnreadableTest, AStoreInAFolderThatCannotBeSearchedIsLeftAsItIs) {
  PlayWhileTheStoreIsHidden([](Place& p) { Chmod(p.folder, 0); }, [](Place& p) { Chmod(p.folder, 0755); });
}

// What a writer in rollback-journal mode leaves when it dies inside a transaction that had to
// spill to the file: the file shows the transaction half done, and its -journal holds what the
// file held before. Made by copying both while the transaction is open (no lock is copied).
void LeaveHotJournal(const fs::path& from, const fs::path& to, float committed, float uncommitted) {
  ASSERT_TRUE(PreferenceStore::Open(from)->SetFloat(kMoney, committed));
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(from.c_str(), &writer), SQLITE_OK);
  const std::string spill = "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; CREATE TABLE filler (x);"
                            "BEGIN; UPDATE preferences SET value = " + std::to_string(uncommitted) +
                            " WHERE key = 'money_new';"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                            "INSERT INTO filler SELECT randomblob(300) FROM n;";
  ASSERT_EQ(sqlite3_exec(writer, spill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(writer);
  ASSERT_TRUE(fs::exists(Suffixed(from, "-journal")));
  fs::copy_file(from, to);
  fs::copy_file(Suffixed(from, "-journal"), Suffixed(to, "-journal"));
  sqlite3_close(writer);  // rolls the original back; the copy keeps its hot journal
}

struct ReadOnlyPlace {
  const char* name;
  std::function<void(Place&, mode_t)> chmod;  // the mode given to the file or to its folder
  mode_t readOnly;
  mode_t writable;
};

// A store that cannot be opened for writing is read through a private copy; that copy must
// come with the -journal, or the session plays on a transaction that never committed.
TEST(PreferenceStoreUnreadableTest, AReadOnlyFileWithARollbackJournalIsReadAsItWasLastCommitted) {
  const std::vector<ReadOnlyPlace> places = {
      {"read-only file", [](Place& p, mode_t m) { Chmod(p.file, m); }, 0444, 0644},
      {"read-only folder", [](Place& p, mode_t m) { Chmod(p.folder, m); }, 0555, 0755},
  };
  constexpr float kCommitted = 777.f;
  constexpr float kUncommitted = 1.f;
  for (const ReadOnlyPlace& where : places) {
    SCOPED_TRACE(where.name);
    TempFolder temp;
    Place place{temp / "data", temp / "data" / "prefs.sqlite3"};
    fs::create_directories(place.folder);
    RunUnprivileged(temp.Path(), place.folder, [&] {
      LeaveHotJournal(temp / "data" / "writer.sqlite3", place.file, kCommitted, kUncommitted);
      where.chmod(place, where.readOnly);
      LogCapture log;
      auto store = PreferenceStore::Open(place.file);
      EXPECT_EQ(store->GetFloat(kMoney), kCommitted) << "the half-done transaction is not progress";
      EXPECT_TRUE(store->SetFloat(kMoney, kCommitted + 5));
      EXPECT_TRUE(fs::exists(Suffixed(place.file, "-journal"))) << "the journal is left as it was";
      EXPECT_THAT(log.Errors(), IsEmpty());
      where.chmod(place, where.writable);
      store->RetryUnwritten(std::chrono::steady_clock::now() + std::chrono::hours(1));
      EXPECT_FALSE(store->HasUnwritten());
      store.reset();
      EXPECT_EQ(PreferenceStore::Open(place.file)->GetFloat(kMoney), kCommitted + 5);
    });
  }
}

}  // namespace
