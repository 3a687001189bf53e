// Purchases killed at seeded moments. A child process runs the real main scene on a real store
// file and buys upgrades; a one-shot timer sends it SIGKILL a seeded number of microseconds
// after a seeded purchase begins, so the kill often lands inside that purchase. The store it
// leaves is opened again by a fresh session (a restart) and must hold a state the purchases can
// reach: money spent exactly when a level rose, a supply of the Ball level + 1, no level back.
//
// PEGFALL_CRASH_SEED replays a run; PEGFALL_PURCHASE_CRASH_ROUNDS runs a longer campaign (the
// suite runs a few rounds) and the summary line gives its counts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using DefaultNamespace::UpgradePaths;

constexpr int kSuiteRounds = 6;
// A fresh data folder every few rounds keeps the prices (which grow geometrically) small
// beside the seeded wallet, so every spend shows in the stored money.
constexpr int kRoundsPerFolder = 8;
constexpr float kSeededMoney = 1e7f;
constexpr int kMaxKillIndex = 3;
constexpr int kMaxKillDelayMicroseconds = 300;

fs::path Assets() { return fs::path(PEGFALL_SOURCE_DIR) / "assets"; }

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::atoi(text) : fallback;
}

unsigned ChooseSeed() {
  if (const char* fixed = std::getenv("PEGFALL_CRASH_SEED"))
    return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  return std::random_device{}();
}

// What the store says, read back through the game's own pieces after a restart.
struct Progress {
  float money = 0;
  int supply = 0;
  std::array<int, 3> levels{};  // indexed by UpgradePaths
  bool operator==(const Progress&) const = default;
};

constexpr std::size_t Index(UpgradePaths path) { return static_cast<std::size_t>(path); }

std::string Describe(const Progress& p) {
  std::string text = "money " + std::to_string(p.money) + ", supply " + std::to_string(p.supply);
  for (UpgradePaths path : {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income})
    text += ", " + std::string(DefaultNamespace::NameOf(path)) + " " + std::to_string(p.levels[Index(path)]);
  return text;
}

struct Plan {
  std::vector<UpgradePaths> paths;
  std::size_t killAt = 0;
  int delayMicroseconds = 0;
};

// Sends SIGKILL to this process once, `microseconds` from now.
void ArmKill(int microseconds) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGKILL;
  timer_t timer;
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) _exit(5);
  itimerspec when{};
  when.it_value.tv_sec = 0;
  when.it_value.tv_nsec = static_cast<long>(microseconds) * 1000 + 1;  // 0 would disarm it
  if (timer_settime(timer, 0, &when, nullptr) != 0) _exit(6);
}

// Reports on the pipe: purchase i began (2i) and ended (2i + 1).
void Report(int fd, int code) {
  if (write(fd, &code, sizeof code) != static_cast<ssize_t>(sizeof code)) _exit(4);
}

[[noreturn]] void RunPurchases(const fs::path& dataFolder, const Plan& plan, int reportFd) {
  GameSession session({Assets(), dataFolder, 7});
  std::string error;
  if (!session.Start(error, GameSession::Entry::Main)) _exit(2);
  session.RunFrames(3);  // start-up done: prices, collaborators, the first board
  UpgradeController* upgrades = session.upgrades();
  for (std::size_t i = 0; i < plan.paths.size(); ++i) {
    Report(reportFd, static_cast<int>(2 * i));
    if (i == plan.killAt) ArmKill(plan.delayMicroseconds);
    upgrades->UpgradeGivenValue(plan.paths[i]);
    Report(reportFd, static_cast<int>(2 * i + 1));
    session.Frame();
  }
  raise(SIGKILL);
  _exit(3);
}

// The prices and the board count, as the scene has them.
struct Economy {
  std::array<PachinkoUpgrade, 3> records{};
  int boards = 0;
};

std::optional<Progress> Restart(const fs::path& dataFolder, Economy* economy, std::string& error) {
  GameSession session({Assets(), dataFolder, 7});
  if (!session.Start(error, GameSession::Entry::Main)) return std::nullopt;
  Progress progress;
  progress.money = session.hub()->newMoney();
  progress.supply = session.supply()->totalBallCount();
  for (const PachinkoUpgrade& record : session.upgrades()->pachinkoUpgrades) {
    progress.levels[Index(record.path)] = record.level();
    if (economy) economy->records[Index(record.path)] = record;
  }
  if (economy) economy->boards = static_cast<int>(session.boards()->BoardCount());
  return progress;
}

// Every state the plan passes through, from `start`: entry k is the state after k purchases.
std::vector<Progress> Reachable(const Progress& start, const Plan& plan, const Economy& economy) {
  std::vector<Progress> states{start};
  for (UpgradePaths path : plan.paths) {
    Progress next = states.back();
    const std::size_t index = Index(path);
    if (path != UpgradePaths::Board || next.levels[index] < economy.boards) {
      next.money = next.money - economy.records[index].CostAtLevel(next.levels[index]);
      ++next.levels[index];
      if (path == UpgradePaths::Ball) ++next.supply;
    }
    states.push_back(next);
  }
  return states;
}

struct Tally {
  int rounds = 0;
  int killedInside = 0;  // the kill came after a purchase began and before it ended
  int spentWithoutLevel = 0;
  int levelWithoutBall = 0;
  int otherMismatch = 0;
  int levelWentBack = 0;

  int Faults() const { return spentWithoutLevel + levelWithoutBall + otherMismatch + levelWentBack; }
};

// Sorts an unreachable state into the two faults a purchase split across commits leaves.
void Classify(const Progress& found, const std::vector<Progress>& states, Tally& tally) {
  for (std::size_t k = 0; k + 1 < states.size(); ++k) {
    const Progress& before = states[k];
    const Progress& after = states[k + 1];
    if (found.levels == before.levels && found.money == after.money && found.money != before.money) {
      ++tally.spentWithoutLevel;
      return;
    }
    if (found.levels == after.levels && found.supply != found.levels[Index(UpgradePaths::Ball)] + 1) {
      ++tally.levelWithoutBall;
      return;
    }
  }
  ++tally.otherMismatch;
}

void SeedMoney(const fs::path& dataFolder) {
  fs::create_directories(dataFolder);
  ASSERT_TRUE(engine::PreferenceStore::Open(dataFolder / "prefs.sqlite3")->SetFloat("money_new", kSeededMoney));
}

// The last purchase the child reported beginning, and whether it also reported its end.
struct Reports {
  int lastCode = -1;
};

Reports ReadReports(int fd) {
  Reports reports;
  int code = 0;
  while (read(fd, &code, sizeof code) == static_cast<ssize_t>(sizeof code)) reports.lastCode = code;
  return reports;
}

TEST(PurchaseCrashTest, AKilledPurchaseLeavesAllOfItOrNoneOfIt) {
  const unsigned seed = ChooseSeed();
  const int rounds = EnvInt("PEGFALL_PURCHASE_CRASH_ROUNDS", kSuiteRounds);
  SCOPED_TRACE("PEGFALL_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pathOf(0, 2);
  std::uniform_int_distribution<int> killIndexOf(0, kMaxKillIndex);
  std::uniform_int_distribution<int> delayOf(0, kMaxKillDelayMicroseconds);

  testing_support::TempFolder temp("pegfall-crash");
  Tally tally;
  Economy economy;
  std::optional<Progress> progress;
  fs::path folder;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round % kRoundsPerFolder == 0) {
      folder = temp / ("data" + std::to_string(round));
      SeedMoney(folder);
      std::string error;
      progress = Restart(folder, &economy, error);
      ASSERT_TRUE(progress) << error;
    }
    Plan plan;
    plan.killAt = static_cast<std::size_t>(killIndexOf(random));
    plan.delayMicroseconds = delayOf(random);
    for (std::size_t i = 0; i <= plan.killAt + 1; ++i) plan.paths.push_back(static_cast<UpgradePaths>(pathOf(random)));

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      close(pipeFds[0]);
      RunPurchases(folder, plan, pipeFds[1]);
    }
    close(pipeFds[1]);
    const Reports reports = ReadReports(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ++tally.rounds;
    tally.killedInside += reports.lastCode >= 0 && reports.lastCode % 2 == 0;

    std::string error;
    const std::optional<Progress> found = Restart(folder, nullptr, error);
    ASSERT_TRUE(found) << error;
    const std::vector<Progress> states = Reachable(*progress, plan, economy);
    bool reachable = false;
    for (const Progress& state : states) reachable = reachable || state == *found;
    for (std::size_t path = 0; path < found->levels.size(); ++path)
      if (found->levels[path] < progress->levels[path]) ++tally.levelWentBack;
    if (!reachable) {
      Classify(*found, states, tally);
      ADD_FAILURE() << "the store holds " << Describe(*found) << ", which no prefix of the purchases reaches from "
                    << Describe(*progress);
    }
    progress = found;
  }
  std::cout << "[ purchase crash ] seed " << seed << ": " << tally.rounds << " kills, " << tally.killedInside
            << " inside a purchase; money spent without the level " << tally.spentWithoutLevel
            << ", level without the ball " << tally.levelWithoutBall << ", other mismatches " << tally.otherMismatch
            << ", levels gone back " << tally.levelWentBack << std::endl;
  EXPECT_EQ(tally.Faults(), 0);
}

}  // namespace
