/*
 * Checks a RemoteConfig component in two roles: the boot step that fetches settings and moves on
 * to the main scene, and the typed look-ups that callers make. A test chooses when the scripted
 * service's Complete ends the fetch, and the component hears of it at the start of the next frame.
 * The scene change needs both that outcome and a minimum of four seconds since the first frame.
 * Look-ups read the service's configuration and work without a boot having run. The last test
 * covers the numbering used by the scene loader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/FrameworkRegistration.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/managers/SceneLoader.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Time.h"
#include "platform/registry/PlatformComponents.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "support/TempFolder.h"
#include "support/World.h"

using Core::Remote::ConfigOrigin;
using Managers::RemoteConfig;
using remote_testing::ScriptedRemoteConfig;
using testing_support::World;

namespace {

constexpr int kBoot = 0;
constexpr int kMain = 1;

// A boot scene in code: a RemoteConfig under a parent object, in a two-scene build whose scenes
// are empty, with the scripted service installed.
struct BootWorld {
  BootWorld() {
    world.engine().SetBuildList({{"Boot", nullptr}, {"Main", nullptr}});
    world.engine().LoadSceneNow(kBoot);
    // The parent is there so that a test can see the component's object detach from it.
    engine::GameObject& holder = world.Create("Holder");
    engine::GameObject& object = world.Create("RemoteConfig", &holder);
    remote = object.AddComponent<RemoteConfig>();
  }
  // Steps until the game clock reaches `seconds`.
  void RunUntil(double seconds) {
    while (engine::Time::Clock() < seconds - 1e-9) world.Step();
  }
  // Runs frames while `remote` lives and the boot scene stays, at most `seconds` more.
  void RunInBoot(double seconds) {
    // The time limit ends the loop in cases where the main scene is never asked for.
    const double until = engine::Time::Clock() + seconds;
    while (world.scene().BuildIndex() == kBoot && engine::Time::Clock() < until) world.Step();
  }

  World world;
  ScriptedRemoteConfig service;
  // A Ref, so a test can tell whether the component outlived a scene load or was destroyed.
  engine::Ref<RemoteConfig> remote;
};

TEST(RemoteConfigBoot, BeforeItsFirstFrameItSubscribesFetchesAndBecomesARootThatSurvivesTheLoad) {
  BootWorld boot;
  boot.remote->increaseSceneOnLoad = true;
  boot.world.Step();
  EXPECT_EQ(boot.service.fetches, 1);
  EXPECT_EQ(boot.remote->transform().Parent(), nullptr) << "detached from its parent";
  EXPECT_TRUE(boot.remote->gameObject().SurvivesSceneLoad());
  EXPECT_FALSE(boot.remote->isDataReady);
  EXPECT_EQ(boot.remote->GetStats(), "<color=#FF0000> Remote config is not ready! </color>");

  boot.service.Complete(ConfigOrigin::Remote, {{"b", 1}, {"a", "x"}});
  // Six seconds leave room for the four-second minimum, which still holds back the load although
  // the outcome is already in.
  boot.RunInBoot(6);
  ASSERT_EQ(boot.world.scene().BuildIndex(), kMain);
  ASSERT_TRUE(boot.remote) << "survived the load of the main scene";
  EXPECT_EQ(RemoteConfig::Instance().Get(), boot.remote.Get());
  EXPECT_TRUE(boot.remote->isDataReady);
  EXPECT_EQ(boot.remote->GetStats(), "b: 1\na: x\n") << "keys in the order the service lists them";
}

// When the outcome arrives and what happens then, on the game clock (1/60 s frames).
struct BootCase {
  const char* name;
  double outcomeAt;  // the fetch completes on the first frame at or after this game time
  bool increaseSceneOnLoad;
  bool loads;
  // True when the outcome arrives after the minimum has passed: nothing is left to wait for, so
  // the request is made within the completion itself.
  bool requestedInsideCompletion;
};

class RemoteConfigBootTiming : public ::testing::TestWithParam<BootCase> {};

TEST_P(RemoteConfigBootTiming, TheMainSceneIsRequestedOnceBothTheOutcomeAndTheMinimumAreIn) {
  const BootCase& c = GetParam();
  BootWorld boot;
  boot.remote->increaseSceneOnLoad = c.increaseSceneOnLoad;
  boot.world.Step();  // the first frame: boot starts
  // Read after the first frame, so the minimum is measured from the moment boot starts.
  const double born = engine::Time::Clock();
  boot.RunUntil(born + c.outcomeAt);
  boot.service.Complete(ConfigOrigin::Default);
  boot.world.Step();  // delivered at the start of this frame
  const double deliveredAt = engine::Time::Clock();
  EXPECT_TRUE(boot.remote->isDataReady);
  boot.RunInBoot(10);

  const std::optional<double> requested = boot.remote->MainSceneRequestedAt();
  EXPECT_EQ(requested.has_value(), c.loads);
  EXPECT_EQ(boot.world.scene().BuildIndex(), c.loads ? kMain : kBoot);
  if (!requested) return;
  // One frame, 1/60 s, is the allowed delay: a request at 4.01 s passes because 4.01 - 0.0167 is
  // below 4, one at 4.03 s fails.
  const double frame = boot.world.engine().HeadlessFrameDelta();
  EXPECT_GE(*requested - born, 4.0 - 1e-6) << "never before the minimum";
  if (c.requestedInsideCompletion) {
    EXPECT_DOUBLE_EQ(*requested, deliveredAt) << "asked for inside the completion, with no wait";
  } else {
    EXPECT_LT(*requested - frame - born, 4.0 - 1e-6) << "on the first frame at or after the minimum";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigBootTiming,
    ::testing::Values(BootCase{"OutcomeAfterOneSecond", 1.0, true, true, false},
                      BootCase{"OutcomeAfterSixSeconds", 6.0, true, true, true},
                      BootCase{"SceneChangeOff", 1.0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfigBoot, EachOriginLogsItsLineAndAnUnknownOneLogsNothing) {
  struct Case {
    int origin;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {2, {"New settings loaded this session; update values accordingly."}},
      {1, {"No settings loaded this session; using cached values from a previous session."}},
      {0, {"No settings loaded this session; using default values."}},
      {7, {}},
  };
  for (const Case& c : cases) {
    BootWorld boot;
    boot.world.Step();
    boot.world.log().Clear();
    boot.remote->ApplyRemoteSettings(static_cast<ConfigOrigin>(c.origin));
    EXPECT_EQ(boot.world.log().Texts(engine::LogSeverity::Info), c.lines) << "origin " << c.origin;
    // Origin 7 has no line of its own, yet it marks the data ready like the other three.
    EXPECT_TRUE(boot.remote->isDataReady);
  }
}

TEST(RemoteConfigBoot, TheEnvironmentComesFromKorvidSettingsAndQuittingUnsubscribes) {
  // Declared first and therefore destroyed last, so the folder is still there while the library
  // exists.
  testing_support::TempFolder assets;
  std::filesystem::create_directories(assets / "settings");
  std::ofstream(assets / "settings" / "KorvidSettings.json")
      << R"({"type": "KorvidSettings", "gameName": "G", "bundleID": "b", "bundleVersionCode": 3,
            "remoteConfigEnvironmentID": "staging"})";
  engine::ComponentRegistry registry;
  engine::RegisterPlatformComponents(registry);
  RegisterFrameworkComponents(registry);
  // Nothing passes the library to BootWorld: that it exists when the boot step runs is enough for
  // the environment to be read from the settings file.
  engine::AssetLibrary library(registry, assets.Path());

  BootWorld boot;
  boot.world.Step();
  EXPECT_EQ(boot.service.environments, std::vector<std::string>{"staging"});
  boot.world.engine().Quit();
  // The fetch ends after the quit, so a handler still attached would set isDataReady in the next
  // frame.
  boot.service.Complete(ConfigOrigin::Remote);
  boot.world.Step();
  EXPECT_FALSE(boot.remote->isDataReady) << "no longer subscribed after the quit";
}

// Look-ups answer from the service's current configuration, with the caller's default and a
// warning for a missing key.
TEST(RemoteConfigLookups, TypedReadsVectorsAndWarnings) {
  BootWorld boot;
  // A vector may be stored as an object, like vec, or as a string holding JSON text, like partial.
  // The entries from notJson on each break that reading in a different way.
  boot.service.SetConfig({{"count", 3},
                          {"ratio", 0.5},
                          {"name", "gold"},
                          {"flag", false},
                          {"vec", {{"x", 1}, {"y", 2.5}, {"z", -3}}},
                          {"partial", R"({"y": 4})"},
                          {"empty", "{}"},
                          {"notJson", "north-west"},
                          {"notObject", "[1, 2, 3]"},
                          {"badMember", {{"x", "one"}}},
                          {"hugeMember", {{"x", 1e300}}}});
  RemoteConfig& r = *boot.remote;
  testing_support::LogCapture& log = boot.world.log();

  EXPECT_EQ(r.GetInt("count", -1), 3);
  EXPECT_FLOAT_EQ(r.GetFloat("ratio", 9), 0.5f);
  EXPECT_EQ(r.GetString("name", "none"), "gold");
  EXPECT_FALSE(r.GetBool("flag", true));
  EXPECT_TRUE(log.Warnings().empty());

  struct Missing {
    std::string key;
    std::function<bool()> returnsDefault;
  };
  const Missing missing[] = {
      {"repeatStartLevelIndex", [&] { return r.GetInt("repeatStartLevelIndex", -1) == -1; }},
      {"speed", [&] { return r.GetFloat("speed", 2.5f) == 2.5f; }},
      {"title", [&] { return r.GetString("title", "Pegfall") == "Pegfall"; }},
      {"touchToolsEnabled", [&] { return r.GetBool("touchToolsEnabled", true); }},
      {"offset", [&] { return r.GetVector3("offset", {1, 2, 3}) == engine::Vector3(1, 2, 3); }},
  };
  for (const Missing& m : missing) {
    log.Clear();
    EXPECT_TRUE(m.returnsDefault()) << m.key;
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Key not found: " + m.key});
    EXPECT_FALSE(r.HasKey(m.key));
  }

  log.Clear();
  EXPECT_EQ(r.GetVector3("vec", {}), engine::Vector3(1, 2.5f, -3));
  // Once the value is an object, the caller's default no longer counts: {"y": 4} gives (0, 4, 0),
  // not (9, 4, 9).
  EXPECT_EQ(r.GetVector3("partial", {9, 9, 9}), engine::Vector3(0, 4, 0)) << "absent members read as 0";
  EXPECT_EQ(r.GetVector3("empty", {9, 9, 9}), engine::Vector3(0, 0, 0));
  EXPECT_TRUE(log.Lines().empty());
  // All five keys exist, so the complaint is an error about the data and not a "Key not found"
  // warning. One bad member spoils the whole vector: x as text, or 1e300, which a float cannot
  // hold (its largest value is about 3.4e38). The value of count is a plain number, not an object.
  for (const char* bad : {"notJson", "notObject", "badMember", "hugeMember", "count"}) {
    log.Clear();
    EXPECT_EQ(r.GetVector3(bad, {7, 8, 9}), engine::Vector3(7, 8, 9)) << bad;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("Vector data is not valid: ") + bad});
  }
  log.Clear();
  EXPECT_TRUE(r.HasKey("count"));
  EXPECT_TRUE(log.Lines().empty()) << "HasKey never logs";
}

TEST(RemoteConfigLookups, StatsAfterAnOutcomeWithNoKeysAreEmpty) {
  BootWorld boot;
  boot.world.Step();
  boot.service.Complete(ConfigOrigin::Default);
  boot.world.Step();
  // Empty text and not the not-ready line: an outcome without keys still counts as ready.
  EXPECT_EQ(boot.remote->GetStats(), "");
}

TEST(RemoteConfigBoot, ASecondRemoteConfigRemovesItself) {
  BootWorld boot;
  engine::Ref<RemoteConfig> second = boot.world.Create("again").AddComponent<RemoteConfig>();
  boot.world.Step();
  EXPECT_FALSE(second);
  // A count of 2 would mean that the duplicate started a fetch before it went.
  EXPECT_EQ(boot.service.fetches, 1);
}

TEST(SceneLoader, LoadSceneCountsFromOne) {
  World world;
  world.engine().SetBuildList({{"Boot", nullptr}, {"Main", nullptr}});
  // Starting in Main makes the move to index 0 visible.
  world.engine().LoadSceneNow(kMain);
  Managers::SceneLoader* loader = world.Create("loader").AddComponent<Managers::SceneLoader>();
  loader->LoadScene(1);
  world.Step();
  EXPECT_EQ(world.scene().BuildIndex(), kBoot) << "LoadScene(1) loads build index 0";
  // The first loader went with the scene it was created in, so a new one is needed.
  world.Create("loader").AddComponent<Managers::SceneLoader>()->LoadScene(2);
  world.Step();
  EXPECT_EQ(world.scene().BuildIndex(), kMain) << "LoadScene(2) loads build index 1";
}

}  // namespace
