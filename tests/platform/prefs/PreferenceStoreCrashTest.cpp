#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferenceStore;
using testing::IsEmpty;
using testing_support::LogCapture;
using testing_support::TempFolder;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "counter";
constexpr int kRounds = 5;

// Runs in the forked child: counts up from what the store holds and reports each value on
// the pipe only after SetInt has returned. It never returns; the parent kills it.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  auto store = PreferenceStore::Open(file);
  if (store->IsInMemory()) _exit(2);
  for (int value = store->GetInt(kKey) + 1;; ++value) {
    if (!store->SetInt(kKey, value)) _exit(3);
    if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
  }
}

// The parent's end of the pipe: the values the child has reported, in order.
class Reports {
 public:
  explicit Reports(int fd) : fd_(fd) {}

  // Reads what arrives until `deadline`; with no deadline, reads until the writer is gone.
  void ReadUntil(std::optional<Clock::time_point> deadline) {
    while (ReadOnce(deadline)) {
    }
  }

  void WaitForFirst(Clock::time_point deadline) {
    while (!last_ && ReadOnce(deadline)) {
    }
  }

  std::optional<int> First() const { return first_; }
  std::optional<int> Last() const { return last_; }
  bool InOrder() const { return inOrder_; }

 private:
  // One wait and one read; false once the deadline has passed or the writer is gone.
  bool ReadOnce(std::optional<Clock::time_point> deadline) {
    int timeout = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) return false;
      timeout = static_cast<int>(left.count());
    }
    pollfd poller{fd_, POLLIN, 0};
    if (poll(&poller, 1, timeout) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    if (count <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(count));
    std::size_t used = 0;
    for (; pending_.size() - used >= sizeof(int); used += sizeof(int)) {
      int value;
      std::memcpy(&value, pending_.data() + used, sizeof value);
      Note(value);
    }
    pending_.erase(0, used);
    return true;
  }

  void Note(int value) {
    if (!first_) first_ = value;
    if (last_ && value != *last_ + 1) inOrder_ = false;
    last_ = value;
  }

  int fd_;
  std::string pending_;
  std::optional<int> first_;
  std::optional<int> last_;
  bool inOrder_ = true;
};

unsigned ChooseSeed() {
  if (const char* fixed = std::getenv("PEGFALL_CRASH_SEED"))
    return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  return std::random_device{}();
}

// The durability promise: a set that has returned survives the process being killed at any
// moment, and the file it leaves opens cleanly. The kill lands at a random time (seeded; set
// PEGFALL_CRASH_SEED to replay a failure), often mid-commit or mid-checkpoint.
TEST(PreferenceStoreCrashTest, AKilledWriterLosesNoSetThatHadReturned) {
  const unsigned seed = ChooseSeed();
  SCOPED_TRACE("PEGFALL_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> runMilliseconds(100, 400);
  TempFolder temp;
  const auto file = temp / "prefs.sqlite3";

  int stored = 0;  // what the store held after the previous round
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      close(pipeFds[0]);
      RunWriter(file, pipeFds[1]);
    }
    close(pipeFds[1]);
    Reports reports(pipeFds[0]);
    // Start the clock at the first report, so a slow start does not eat the window.
    reports.WaitForFirst(Clock::now() + std::chrono::seconds(20));
    reports.ReadUntil(Clock::now() + std::chrono::milliseconds(runMilliseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    reports.ReadUntil(std::nullopt);  // whatever was reported before the kill still counts
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_TRUE(reports.Last()) << "the writer reported nothing";
    // The writer carried on from what the last round left, so it found the store intact.
    EXPECT_EQ(*reports.First(), stored + 1);
    EXPECT_TRUE(reports.InOrder());

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_FALSE(store->IsInMemory());
    stored = store->GetInt(kKey, -1);
    // The set after the last report may have committed just before the kill; no later one can.
    EXPECT_GE(stored, *reports.Last());
    EXPECT_LE(stored, *reports.Last() + 1);
    EXPECT_THAT(log.Warnings(), IsEmpty());
    EXPECT_THAT(log.Errors(), IsEmpty());
  }
}

}  // namespace
