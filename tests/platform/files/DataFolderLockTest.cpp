#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/DataFolderLock.h"
#include "platform/prefs/FileBytes.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;
using testing_support::TempFolder;

TEST(DataFolderLockTest, ATakenFolderNamesItsHolderUntilItIsLetGo) {
  TempFolder temp;
  std::string holder;
  std::optional<DataFolderLock> first = DataFolderLock::Take(temp.Path(), holder);
  ASSERT_TRUE(first && first->Holds());
  // Every take opens the file anew, so even this process's own second take finds it held.
  EXPECT_FALSE(DataFolderLock::Take(temp.Path(), holder));
  EXPECT_EQ(holder, "process " + std::to_string(getpid()));
  first.reset();
  std::optional<DataFolderLock> second = DataFolderLock::Take(temp.Path(), holder);
  EXPECT_TRUE(second && second->Holds());
}

// A run killed while it holds the folder must not keep the next run out of it.
TEST(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
  TempFolder temp;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string ignored;
    std::optional<DataFolderLock> lock = DataFolderLock::Take(temp.Path(), ignored);
    const char held = lock && lock->Holds() ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  std::string holder;
  EXPECT_FALSE(DataFolderLock::Take(temp.Path(), holder));
  EXPECT_EQ(holder, "process " + std::to_string(child));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  std::optional<DataFolderLock> after = DataFolderLock::Take(temp.Path(), holder);
  EXPECT_TRUE(after && after->Holds());
}

// The holder's id is only read, from a file anyone could have written: what is not a process
// id is not shown as one.
TEST(DataFolderLockTest, AHolderIsNamedOnlyByAWellFormedProcessId) {
  const struct {
    const char* contents;
    const char* named;
  } cases[] = {
      {"4242\n", "process 4242"},
      {"4242", "process 4242"},
      {"", "another process"},
      {"42abc\n", "another process"},
      {"\n4242", "another process"},
      {"12345678901234567890\n", "another process"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    TempFolder temp;
    const fs::path file = temp / std::string(DataFolderLock::kFileName);
    testing_support::WriteBytes(file, c.contents);
    const int fd = open(file.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    std::string holder;
    EXPECT_FALSE(DataFolderLock::Take(temp.Path(), holder));
    EXPECT_EQ(holder, c.named);
    EXPECT_EQ(testing_support::ReadBytes(file), c.contents) << "a taken lock's file is left as it is";
    close(fd);
  }
}

// Something other than a file at the lock's name is not the lock: it is never followed, waited
// on or changed, and the run goes on without a lock rather than be kept out by it.
TEST(DataFolderLockTest, SomethingElseAtTheNameIsLeftAloneAndTakesNothing) {
  const struct {
    const char* name;
    std::function<void(const fs::path& at, const fs::path& elsewhere)> plant;
  } cases[] = {
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
      {"a pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
      {"a link to a file", [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere, at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const fs::path elsewhere = temp / "elsewhere.txt";
    testing_support::WriteBytes(elsewhere, "keep me");
    c.plant(temp / std::string(DataFolderLock::kFileName), elsewhere);
    std::string holder;
    std::optional<DataFolderLock> lock = DataFolderLock::Take(temp.Path(), holder);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->Holds());
    EXPECT_EQ(testing_support::ReadBytes(elsewhere), "keep me");
  }
}

}  // namespace
