// A run under a file-size limit (ulimit -f): the store's files soon reach it. The run must not
// end at the first write past the limit; the store keeps the progress in memory, says so once,
// and writes it back when its files take writes again, so nothing the run bought is lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppRun.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// Large enough for the store's files to be made, small enough that its -wal soon outgrows it.
constexpr rlim_t kFileSizeLimit = 64 * 1024;
constexpr int kClicks = 90;

void WriteBuyingScript(const fs::path& file) {
  std::ofstream out(file);
  out << R"({"time": 0.1, "call": {"object": "Game Hub", "component": "NoTemplateActionManager", )"
      << R"("operation": "EarnMoney", "argument": 100000}})" << "\n";
  const char* buttons[] = {"Ball Upgrade", "Income Upgrade", "Board Upgrade"};
  for (int i = 0; i < kClicks; ++i)
    out << R"({"time": )" << 0.2 + 0.05 * i << R"(, "call": {"object": ")" << buttons[i % 3]
        << R"(", "component": "Button", "operation": "Click"}})" << "\n";
}

struct ChildRun {
  bool exited = false;
  int code = -1;
  int signal = 0;
  std::string err;  // the run's error stream and the log, as one text
};

// The run in a child process, so the limit and the log's destination stay the child's.
ChildRun RunLimited(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    ADD_FAILURE() << std::strerror(errno);
    return {};
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], STDERR_FILENO);
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
    const RunResult run = RunApp(args);
    if (write(STDERR_FILENO, run.err.data(), run.err.size()) < 0) _exit(91);
    _exit(run.code);
  }
  close(pipeFds[1]);
  ChildRun result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

TEST(FileSizeLimitRunTest, TheRunPlaysOnAndItsPurchasesAreAllInTheStore) {
  testing_support::TempFolder temp;
  const fs::path data = temp / "data";
  WriteBuyingScript(temp / "buy.jsonl");
  const ChildRun run = RunLimited({"--headless", "--script", (temp / "buy.jsonl").string(), "--data-dir",
                                   data.string(), "--state-file", (temp / "state.json").string()});
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("Preference store \"" + (data / "prefs.sqlite3").string() + "\" cannot be written ("));
  EXPECT_THAT(run.err, Not(HasSubstr("are lost")));

  std::ifstream in(temp / "state.json");
  const nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_GT(state["purchases"]["total"].get<int>(), 10) << "the run bought things";
  auto store = engine::PreferenceStore::Open(data / "prefs.sqlite3");
  EXPECT_EQ(store->GetFloat("money_new"), state["money"].get<float>());
  for (const char* path : {"Board", "Ball", "Income"})
    EXPECT_EQ(store->GetInt(path, 1), state["levels"][path].get<int>()) << path;
  EXPECT_EQ(store->GetInt("total_ball_key", 2), state["ballSupply"].get<int>());
}

}  // namespace
