// The 3D sandbox scene played headless through the executable's own path (--scene), and the
// ways a scene name on the command line is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppRun.h"
#include "app/CommandLine.h"
#include "support/TempFolder.h"

namespace {

// Plays the whole program in process through RunApp and judges the run only by its exit code and
// the state file it wrote.
TEST(SandboxScene, ThirtySecondsCountTheTriggerKillAndReviveTheRagdollAndLandCoins) {
  testing_support::TempFolder temp("pegfall-sandbox");
  const auto stateFile = temp / "state.json";
  const RunResult run = RunApp({"--headless", "--scene", "Sandbox", "--seconds", "30", "--data-dir",
                                (temp / "data").string(), "--state-file", stateFile.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::ifstream in(stateFile);
  const nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"], "Sandbox");
  EXPECT_NEAR(state["gameSeconds"].get<double>(), 30, 0.1);
  // state is const, and operator[] on a const nlohmann::json must not be given a missing key, so
  // the test stops here if the section is absent.
  ASSERT_TRUE(state.contains("sandbox")) << state.dump(2);
  const nlohmann::json& sandbox = state["sandbox"];
  EXPECT_GT(sandbox["triggerEntries"].get<int>(), 0) << sandbox.dump();
  // A crate still inside the trigger when the state is written would leave an entry without its
  // exit and break the equality.
  EXPECT_EQ(sandbox["triggerExits"], sandbox["triggerEntries"]) << "every crate that came in went on through";
  EXPECT_GE(sandbox["ragdollDeaths"].get<int>(), 1) << sandbox.dump();
  EXPECT_GE(sandbox["ragdollRevivals"].get<int>(), 1) << sandbox.dump();
  EXPECT_GT(sandbox["coinsArrived"].get<int>(), 0) << sandbox.dump();
  EXPECT_LE(sandbox["coinsArrived"].get<int>(), 2 * sandbox["triggerEntries"].get<int>()) << "two coins per crate at most";
}

TEST(SandboxScene, ANameThatIsNoSceneFileIsRefusedWithTheListOfScenes) {
  testing_support::TempFolder temp("pegfall-sandbox");
  // An unknown name, a path instead of a bare name, an empty name, and a name wrong only in case,
  // which a file system that ignores case would still open.
  for (const char* name : {"Nowhere", "../scenes/Sandbox", "", "sandbox"}) {
    const RunResult run = RunApp({"--headless", "--scene", name, "--frames", "1", "--data-dir", (temp / "data").string()});
    EXPECT_NE(run.code, 0) << name;
    EXPECT_NE(run.err.find(std::string("no scene named '") + name + "'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" Main"), std::string::npos) << "the scenes are listed: " << run.err;
    // The leading space matters: '../scenes/Sandbox' is quoted back with a slash before Sandbox,
    // so only the list can match.
    EXPECT_NE(run.err.find(" Sandbox"), std::string::npos) << run.err;
  }
}

}  // namespace
