// Two runs on one data folder: the second finds it held and plays without it, so the first
// run's progress is never mixed with its own (the money of one beside the levels of the other).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppRun.h"
#include "platform/files/DataFolderLock.h"
#include "platform/prefs/FileBytes.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// Both stored values differ from what a run without the folder ends with, so a mix-up shows: a
// Ball level of 3 loaded and raised once would be 4, while the test expects 2.
constexpr float kStoredMoney = 1000.f;
constexpr int kStoredBall = 3;

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST(SharedDataFolderRunTest, ARunOnAFolderAnotherRunHoldsPlaysWithoutItAndChangesNothingThere) {
  testing_support::TempFolder temp;
  const fs::path data = temp / "data";
  fs::create_directories(data);
  {
    // The store lives only in this block, so it is gone before the file's bytes are copied and
    // before the folder is taken.
    auto store = engine::PreferenceStore::Open(data / "prefs.sqlite3");
    store->SetFloat("money_new", kStoredMoney);
    store->SetInt("Ball", kStoredBall);
  }
  const std::string storedBytes = testing_support::ReadBytes(data / "prefs.sqlite3");
  // The temporary stream closes at the end of the statement, so the script is complete before a
  // run reads it. The earning at 0.1 comes ahead of the click at 0.3, which needs money to buy.
  std::ofstream(temp / "buy.jsonl")
      << R"({"time": 0.1, "call": {"object": "Game Hub", "component": "NoTemplateActionManager", "operation": "EarnMoney", "argument": 500}})"
      << "\n"
      << R"({"time": 0.3, "call": {"object": "Ball Upgrade", "component": "Button", "operation": "Click"}})" << "\n";
  const std::vector<std::string> buying = {"--headless",  "--script", (temp / "buy.jsonl").string(), "--data-dir",
                                           data.string(), "--state-file", (temp / "state.json").string()};

  std::string holder;
  // The test's own process plays the other run, which is why the expected message carries
  // getpid().
  std::optional<engine::DataFolderLock> otherRun = engine::DataFolderLock::Take(data, holder);
  ASSERT_TRUE(otherRun && otherRun->Holds());
  {
    testing_support::LogCapture log;
    const RunResult run = RunApp(buying);
    EXPECT_EQ(run.code, 0) << run.err;
    // ElementsAre with one entry also fails on a second error, so the run may complain just once.
    EXPECT_THAT(log.Errors(), ElementsAre("The data folder \"" + data.string() +
                                          "\" is in use by another run of the game (process " +
                                          std::to_string(getpid()) +
                                          "); this run leaves it alone and keeps its own progress only until it ends"));
  }
  const nlohmann::json played = ReadJson(temp / "state.json");
  EXPECT_EQ(played["purchases"]["Ball"], 1) << "the run plays, on progress of its own";
  EXPECT_EQ(played["levels"]["Ball"], 2);
  EXPECT_EQ(testing_support::ReadBytes(data / "prefs.sqlite3"), storedBytes);
  // SQLite can leave new writes in this side file while the main file's bytes stay the same, so
  // equal bytes alone would not prove that nothing was written.
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
  EXPECT_FALSE(fs::exists(data / "events.sqlite3")) << "nor does its event queue go there";

  // Letting go of the folder has to come before the next run, which would otherwise play without
  // it too. That run has one frame and no script, so the state shows the progress as loaded.
  otherRun.reset();
  const RunResult next = RunApp({"--headless", "--frames", "1", "--data-dir", data.string(), "--state-file",
                                 (temp / "next.json").string()});
  EXPECT_EQ(next.code, 0) << next.err;
  const nlohmann::json loaded = ReadJson(temp / "next.json");
  EXPECT_EQ(loaded["money"], kStoredMoney) << "once the folder is free, the stored progress is played";
  EXPECT_EQ(loaded["levels"]["Ball"], kStoredBall);
}

}  // namespace
