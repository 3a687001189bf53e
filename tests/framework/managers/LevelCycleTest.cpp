/*
 * Plays the game's own level scene from the asset folder and compares the names of the levels that
 * come up with an expected sequence. A fixture registers the components, scripts the remote
 * settings and offers the scene as build index 0; a test then loads it and hands engine and log to
 * the cycle player. The settings are in place before the load, and the RemoteConfig object is
 * added after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/FrameworkRegistration.h"
#include "framework/managers/LevelCycle.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/window/FrameRate.h"
#include "support/World.h"

namespace {

// The "Levels" scene of the game's own files, with the remote settings a boot would have left.
struct LevelsScene {
  explicit LevelsScene(const engine::Json& remoteSettings) {
    engine::RegisterPlatformComponents(registry);
    RegisterFrameworkComponents(registry);
    service.SetConfig(remoteSettings);
    world.engine().SetBuildList({{"Levels", [this] { return library.PrepareScene("Levels"); }}});
  }
  // The frame rate setting is static, so it would outlast this world and reach the next test.
  ~LevelsScene() { engine::FrameRate::Reset(); }
  bool Load() {
    if (!world.engine().LoadSceneNow(0)) return false;
    // RemoteConfig comes from the boot scene and survives into this one.
    world.Create("RemoteConfig").AddComponent<Managers::RemoteConfig>();
    return true;
  }

  engine::ComponentRegistry registry;
  engine::AssetLibrary library{registry, std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets"};
  testing_support::World world;
  remote_testing::ScriptedRemoteConfig service;
};

TEST(LevelCycleScene, TheAuthoredOrderPlaysThroughAndRepeatsFromTheRemotePoint) {
  LevelsScene scene(engine::Json{{"repeatStartLevelIndex", 1}});
  ASSERT_TRUE(scene.Load());
  // Three levels: number 3 maps to 1 + (3 - 3) mod 2 = 1, Canyon, and number 4 to entry 2, Summit.
  level_testing::LevelCycle(scene.world.engine(), scene.world.log()).Play({"Meadow", "Canyon", "Summit", "Canyon", "Summit"});
}

TEST(LevelCycleScene, ARemoteFunnelReordersTheLevels) {
  LevelsScene scene(engine::Json{{"levelFunnel", {{"levelKeys", {"Summit", "Meadow"}}}}, {"repeatStartLevelIndex", 0}});
  ASSERT_TRUE(scene.Load());
  // Canyon is left out of the funnel, so number 2 is already past the end and wraps to entry 0.
  level_testing::LevelCycle(scene.world.engine(), scene.world.log()).Play({"Summit", "Meadow", "Summit", "Meadow"});
}

}  // namespace
