// The level cycle after a real boot: the remote settings (the level order and the repeat point)
// come over HTTP from a loopback server the test starts, and the boot scene hands over to the
// game's "Levels" scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "framework/managers/LevelCycle.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/window/FrameRate.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

// Boots and runs until the "Levels" scene has been loaded; `loaded` runs inside the load, before
// the scene's first frame. False when boot does not get there within its bounds.
bool BootIntoLevels(GameSession& session, const std::function<void()>& loaded, std::string& error) {
  if (!session.Open(error, GameSession::Entry::Boot)) return false;
  engine::Engine& engine = session.engine();
  engine.SceneLoaded.Add([&engine, loaded](int) {
    if (engine.scene().Name() == "Levels") loaded();
  });
  // The build's main scene is the board game; this run's is the level scene.
  std::vector<engine::Engine::SceneEntry> build = engine.BuildList();
  build[GameSession::kMainSceneIndex] = {"Levels", [&session] { return session.assets().PrepareScene("Levels"); }};
  engine.SetBuildList(std::move(build));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (engine.scene().Name() != "Levels") {
    if (std::chrono::steady_clock::now() > deadline) {
      error = "boot did not load the Levels scene within 15 s";
      return false;
    }
    // Past the splash's minimum the fetch may still be out: give its worker real time.
    if (engine::Time::Clock() > 4) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    session.Frame();
  }
  return true;
}

TEST(LevelCycleRun, TheLevelOrderServedRemotelyDrivesTheCycle) {
  testing_support::LoopbackServer server;
  const nlohmann::json settings = {{"levelFunnel", {{"levelKeys", {"Canyon", "Summit", "Meadow"}}}},
                                   {"repeatStartLevelIndex", 2}};
  int served = 0;
  server.server().Get("/production.json", [&](const auto&, auto& res) {
    ++served;
    res.set_content(settings.dump(), "application/json");
  });
  ASSERT_TRUE(server.Start());
  testing_support::TempFolder temp("pegfall-levels");
  testing_support::LogCapture log;
  GameSession::Options options;
  options.assetsRoot = std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets";
  options.dataFolder = temp.Path() / "data";
  options.remoteConfigUrl = server.Url();
  std::optional<level_testing::LevelCycle> cycle;  // outlives the session, whose actions it heard
  {
    GameSession session(options);
    std::string error;
    ASSERT_TRUE(BootIntoLevels(session, [&] { cycle.emplace(session.engine(), log); }, error)) << error;
    EXPECT_EQ(served, 1);
    cycle->Play({"Canyon", "Summit", "Meadow", "Meadow", "Meadow"});
  }
  engine::FrameRate::Reset();
}

}  // namespace
