// An output of the run (--state-file, --screenshot, --trace-file) that would land in the data
// folder could replace or cut the player's store: it is refused before anything runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppRun.h"
#include "platform/prefs/FileBytes.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Runs the app once per refused path and compares the store's bytes with those read before the
// first run, so a change of any kind shows, not only a changed wallet.
TEST(AppDataFolderOutputTest, AnOutputInTheDataFolderIsRefusedAndTheProgressKept) {
  testing_support::TempFolder temp;
  const fs::path data = temp / "data";
  fs::create_directories(data);
  // Only this temporary holds the store, so it is released at the end of the statement, before the
  // file is read as plain bytes.
  engine::PreferenceStore::Open(data / "prefs.sqlite3")->SetFloat("money_new", 1234.f);
  const std::string stored = testing_support::ReadBytes(data / "prefs.sqlite3");
  fs::create_symlink(data / "prefs.sqlite3", temp / "link-to-the-store");
  const struct {
    const char* flag;
    fs::path file;
  } cases[] = {
      {"--state-file", data / "prefs.sqlite3"},
      {"--screenshot", data / "prefs.sqlite3"},
      {"--trace-file", data / "prefs.sqlite3"},
      {"--state-file", data / "prefs.sqlite3-wal"},
      {"--state-file", data / "." / "state.json"},
      {"--state-file", temp / "link-to-the-store"},
  };
  // The rows after the store itself name a file that does not exist yet, a path with a "." step in
  // it, and a link that lies outside the folder but leads into it.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.file.string());
    const RunResult run = RunApp({"--headless", "--frames", "1", "--data-dir", data.string(), c.flag, c.file.string()});
    EXPECT_EQ(run.code, 2) << "a usage error";
    // The message quotes the path as it was given: the link appears under its own name, not its
    // target's.
    EXPECT_THAT(run.err, HasSubstr("pegfall: " + std::string(c.flag) + ": '" + c.file.string() + "' is in the data folder " +
                                   data.string() + ", where the game keeps the player's progress: give a file outside it\n"));
    EXPECT_EQ(testing_support::ReadBytes(data / "prefs.sqlite3"), stored);
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
  }
  // The counterpart: a file next to the data folder is accepted, and one frame leaves the wallet
  // at 1234.
  const RunResult beside = RunApp({"--headless", "--frames", "1", "--data-dir", data.string(), "--state-file",
                                   (temp / "state.json").string()});
  EXPECT_EQ(beside.code, 0) << beside.err;
  EXPECT_EQ(engine::PreferenceStore::Open(data / "prefs.sqlite3")->GetFloat("money_new"), 1234.f);
}

}  // namespace
