/*
 * Checks how a level loader picks, loads and announces levels: at start-up, from a stored number,
 * past the end of the order, from a remote funnel and in a development run. The fixture builds the
 * managers first and the loader last, and changes to the loader are made before the first frame,
 * since start-up runs in that frame. From there a test steps frames or calls LoadLevel, then reads
 * the loaded entry's name, the count of load events and the exact log lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "platform/input/TouchController.h"
#include "platform/prefs/Prefs.h"
#include "support/World.h"

using Managers::ActionManager;
using Managers::CoreManager;
using Managers::Level;
using Managers::LevelManager;
using Managers::RemoteConfig;
using Settings::LevelData;
using Settings::LevelDataRef;
using remote_testing::ScriptedRemoteConfig;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

// A scene with the framework's managers and a level loader whose levels are settings made in
// code (without templates: which entry loaded shows in ActiveLevelData's name).
struct LevelWorld {
  explicit LevelWorld(engine::Json remoteSettings = engine::Json::object(), bool withRemoteConfig = true,
                      bool withCore = true) {
    service.SetConfig(remoteSettings);
    if (withRemoteConfig) world.Create("remote").AddComponent<RemoteConfig>();
    if (withCore) core = world.MakeCore(/*autoStart=*/true);
    actions = ActionManager::Instance().Get();
    // Counts one per finished load event. The lambda holds this object's address, so a LevelWorld
    // has to stay where it was built.
    actions->OnNewLevelLoaded.Add([this] { ++loads; });
  }
  LevelDataRef Data(const std::string& name) {
    data.emplace_back();
    return LevelDataRef(name, &data.back());
  }
  std::vector<LevelDataRef> Named(const std::vector<std::string>& names) {
    std::vector<LevelDataRef> refs;
    for (const std::string& name : names) refs.push_back(Data(name));
    return refs;
  }
  // A loader over `count` levels "L0", "L1"... (play order and catalogue alike).
  LevelManager* Loader(int count, const std::function<void(LevelManager&)>& configure = {}) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("L" + std::to_string(i));
    return Loader(Named(names), {}, configure);
  }
  LevelManager* Loader(std::vector<LevelDataRef> levels, std::vector<LevelDataRef> catalogue,
                       const std::function<void(LevelManager&)>& configure = {}) {
    levelsObject = &world.Create("levels");
    auto* loader = levelsObject->AddComponent<LevelManager>();
    loader->SetLevels(std::move(levels), std::move(catalogue));
    // Runs before any Step, so AutoLoad and TestLevelIndex are in force when start-up reads them.
    if (configure) configure(*loader);
    return loader;
  }
  // ActiveLevelData is asked only when a level is loaded; "none" covers the rest, including a
  // hand-placed level in design mode.
  static std::string Loaded(const LevelManager& loader) {
    return loader.LevelIsLoaded() ? loader.ActiveLevelData().Name() : "none";
  }
  static std::vector<std::string> Order(const LevelManager& loader) {
    std::vector<std::string> names;
    for (const LevelDataRef& level : loader.PlayOrder()) names.push_back(level.Name());
    return names;
  }

  FrameworkWorld world;
  ScriptedRemoteConfig service;
  std::deque<LevelData> data;  // stable addresses for the refs
  ActionManager* actions = nullptr;
  CoreManager* core = nullptr;
  engine::GameObject* levelsObject = nullptr;
  int loads = 0;
};

TEST(LevelManagerStartUp, LevelZeroLoadsTheFirstEntryOneFrameAfterStartUpAndStartsPlay) {
  LevelWorld w;
  LevelManager* loader = w.Loader(3);
  w.world.Step();  // start-up begins; the funnel is applied; one frame is waited
  EXPECT_EQ(w.loads, 0);
  EXPECT_EQ(loader->NumberOfTotalLevels(), 3);
  w.world.Step();
  EXPECT_EQ(LevelWorld::Loaded(*loader), "L0");
  EXPECT_EQ(loader->ActiveLevel(), nullptr) << "level data without a template instantiates nothing";
  EXPECT_EQ(loader->SpawnedLevelObject(), nullptr);
  EXPECT_EQ(w.loads, 1);
  EXPECT_TRUE(w.core->IsGameStarted()) << "the core state starts play on every finished load";
  EXPECT_TRUE(w.world.log().Errors().empty());
  EXPECT_TRUE(w.world.log().Warnings().empty());

  // It follows level changes from then on.
  w.core->WinGame();
  w.core->SetLevel(2);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "L2");
  EXPECT_EQ(w.loads, 2);
  EXPECT_TRUE(w.core->IsGameStarted());

  // Only the component goes, and the core's level still changes; a subscription left behind would
  // take the count to 3.
  engine::DestroyImmediate(loader);
  w.core->WinGame();
  w.core->SetLevel(1);
  EXPECT_EQ(w.loads, 2) << "a destroyed loader no longer follows";
}

TEST(LevelManagerStartUp, WithoutAutoLoadNothingLoads) {
  LevelWorld w;
  LevelManager* loader = w.Loader(3, [](LevelManager& l) { l.AutoLoad = false; });
  w.world.Step(3);
  EXPECT_FALSE(loader->LevelIsLoaded());
  w.core->SetLevel(1);
  EXPECT_FALSE(loader->LevelIsLoaded()) << "and it does not follow level changes";
  loader->LoadLevel(1);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "L1");
}

TEST(LevelManagerStartUp, TheStoredLevelIsLoadedAndNeverChangedByTheMapping) {
  LevelWorld w(engine::Json{{"repeatStartLevelIndex", 1}});
  // Stored after the core was made but before its first frame. The core still reports 8 at the
  // end, so the wrapped entry 2 is not written back.
  engine::Prefs::SetInt(CoreManager::LevelSaveKey, 8);
  LevelManager* loader = w.Loader(3);
  w.world.Step(2);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "L2") << "1 + (8 - 3) mod 2";
  EXPECT_EQ(w.core->Level(), 8);
}

TEST(LevelManagerStartUp, AnEmptyPlayOrderDestroysTheLoadersObject) {
  LevelWorld w;
  engine::Ref<engine::GameObject> object;
  w.Loader(0);
  // Held as a Ref because the raw levelsObject pointer would dangle once the object is destroyed,
  // while the Ref turns false.
  object = w.levelsObject;
  w.world.Step(3);
  EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{LevelManager::kNoLevels});
  EXPECT_FALSE(object);
  EXPECT_EQ(w.loads, 0);
}

TEST(LevelManagerStartUp, WithoutACoreManagerLevelZeroIsPlayed) {
  LevelWorld w(engine::Json::object(), true, /*withCore=*/false);
  // A stored 2 makes the fallback visible: had the loader read the preference itself, L2 would
  // come up.
  engine::Prefs::SetInt(CoreManager::LevelSaveKey, 2);
  LevelManager* loader = w.Loader(3);
  w.world.Step(2);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "L0");
  EXPECT_EQ(w.world.log().Errors(),
            std::vector<std::string>{"LevelManager has no CoreManager to read the level number from; level 0 is played"});
}

// LoadLevel over (level count, repeat point, level number): the entry loaded, or "random".
TEST(LevelManagerLoad, LevelNumbersMapOntoThePlayOrder) {
  struct Case {
    int count;
    std::optional<int> repeatStart;  // none: the remote key is absent
    int level;
    std::optional<int> entry;        // none: a random entry
    std::vector<std::string> warnings;
  };
  const std::string keyMissing = "Key not found: repeatStartLevelIndex";
  // Past the end the entry is r + (level - count) mod (count - r). With ten levels and r = 3,
  // level 16 gives 3 + 6 mod 7 = 9 and 17 wraps back to 3; with r = count - 1 the last level
  // repeats for ever. A repeat point of -1 or equal to the count means a random pick without a
  // warning, one below -1 a random pick with a warning. An absent key is reported only for a level
  // past the end, so level 9 of ten logs nothing.
  const std::vector<Case> cases = {
      {10, 3, 0, 0, {}},
      {10, 3, 9, 9, {}},
      {10, 3, 10, 3, {}},
      {10, 3, 16, 9, {}},
      {10, 3, 17, 3, {}},
      {10, 3, INT_MAX, 3 + (INT_MAX - 10) % 7, {}},
      {3, 2, 3, 2, {}},
      {3, 2, 4, 2, {}},
      {1, 0, 5, 0, {}},
      {3, 0, -1, 0, {"Level number -1 is below 0; the first level is loaded"}},
      {3, 2, INT_MIN, 0, {"Level number -2147483648 is below 0; the first level is loaded"}},
      {10, -1, 10, std::nullopt, {}},
      {10, 10, 12, std::nullopt, {}},
      {10, -5, 11, std::nullopt,
       {"repeatStartLevelIndex -5 is below -1: levels past the last one are picked at random"}},
      {10, std::nullopt, 10, std::nullopt, {keyMissing}},
      {10, std::nullopt, 9, 9, {}},
  };
  for (const Case& c : cases) {
    const std::string label = "n=" + std::to_string(c.count) + " r=" +
                              (c.repeatStart ? std::to_string(*c.repeatStart) : "absent") + " level " +
                              std::to_string(c.level);
    engine::Json settings = engine::Json::object();
    if (c.repeatStart) settings["repeatStartLevelIndex"] = *c.repeatStart;
    LevelWorld w(settings);
    LevelManager* loader = w.Loader(c.count, [](LevelManager& l) { l.AutoLoad = false; });
    w.world.Step(2);
    std::set<std::string> seen;
    // A fixed entry needs one load. A random one gets forty, enough to make more than three
    // distinct names out of ten practically certain.
    for (int draw = 0; draw < (c.entry ? 1 : 40); ++draw) {
      // Cleared for each draw, so the warning has to appear again at each load and not just at the
      // first.
      w.world.log().Clear();
      loader->LoadLevel(c.level);
      seen.insert(LevelWorld::Loaded(*loader));
      EXPECT_EQ(w.world.log().Warnings(), c.warnings) << label;
    }
    if (c.entry) {
      EXPECT_EQ(seen, std::set<std::string>{"L" + std::to_string(*c.entry)}) << label;
      // The static mapping is asked directly as well, with negative numbers clamped to 0 and an
      // absent key passed as -1. The fallback -9 is no valid index, so an empty answer fails the
      // comparison.
      ASSERT_EQ(LevelManager::EntryFor(std::max(c.level, 0), c.count, c.repeatStart.value_or(-1)).value_or(-9),
                c.level < 0 ? 0 : *c.entry)
          << label;
    } else {
      EXPECT_GT(seen.size(), 3u) << label << ": a fresh draw at every load";
      // Dropping the leading L leaves the index: "L7" gives 7, which must lie below the count.
      for (const std::string& name : seen) EXPECT_LT(std::stoi(name.substr(1)), c.count) << label;
    }
    EXPECT_EQ(w.loads, c.entry ? 1 : 40) << label;
  }
}

TEST(LevelManagerLoad, LoadingAnEmptyPlayOrderLaterReadsNothing) {
  LevelWorld w;
  LevelManager* loader = w.Loader(0, [](LevelManager& l) { l.AutoLoad = false; });
  // Called before any frame has run, so the error comes from LoadLevel itself and not from
  // start-up.
  loader->LoadLevel(0);
  EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{LevelManager::kNoLevels});
  EXPECT_EQ(w.loads, 0);
}

// A funnel text whose first key is an array nested 100000 deep.
std::string DeeplyNestedKeys() {
  // The brackets balance, so the text is well-formed and must be refused for the type of its first
  // key, not as broken JSON. The expected error names the kind of value instead of printing it.
  constexpr std::size_t kDepth = 100000;
  return "{\"levelKeys\": [" + std::string(kDepth, '[') + std::string(kDepth, ']') + "]}";
}

// The funnel text (the remote "levelFunnel") over a catalogue of five: the play order in force
// and what was logged.
TEST(LevelManagerFunnel, FunnelTextsReplaceTheOrderOnlyWhenEveryNameIsKnown) {
  struct Case {
    const char* label;
    std::optional<engine::Json> funnel;  // none: the key is absent
    std::vector<std::string> catalogue;
    std::vector<std::string> order;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  const std::vector<std::string> five = {"A", "B", "C", "D", "E"};
  const std::vector<std::string> authored = {"A", "B"};
  const std::string unusable = "The level funnel cannot be used: ";
  const std::string kept = "; the authored level order is played";
  // {} and an empty object keep the authored order silently, while an empty array is a real order
  // of no levels. An object with other members but no levelKeys is an error. A funnel is taken
  // whole or not at all: the unknown X drops C and A too, with a warning instead of an error. The
  // catalogue is checked as well, so an entry with an empty name blocks a funnel that asks only
  // for C.
  const std::vector<Case> cases = {
      {"absent", std::nullopt, five, authored, {}, {}},
      {"three of five", engine::Json{{"levelKeys", {"E", "C", "A"}}}, five, {"E", "C", "A"}, {}, {}},
      {"as JSON text", engine::Json(R"({"levelKeys": ["D"]})"), five, {"D"}, {}, {}},
      {"a name twice", engine::Json{{"levelKeys", {"C", "C"}}}, five, {"C", "C"}, {}, {}},
      {"an empty array", engine::Json{{"levelKeys", engine::Json::array()}}, five, {}, {}, {}},
      {"{}, the default", engine::Json("{}"), five, authored, {}, {}},
      {"an empty object", engine::Json::object(), five, authored, {}, {}},
      {"misspelt member", engine::Json{{"levelkeys", {"C"}}}, five, authored,
       {unusable + "it has no \"levelKeys\" member" + kept}, {}},
      {"not JSON", engine::Json("levelKeys: [A"), five, authored, {unusable + "it is not valid JSON" + kept}, {}},
      {"not an object", engine::Json("[\"A\"]"), five, authored, {unusable + "it is not a JSON object" + kept}, {}},
      {"keys not strings", engine::Json{{"levelKeys", {1, 2}}}, five, authored,
       {unusable + "\"levelKeys\" holds 1, which is not a string" + kept}, {}},
      {"a key nested far too deep to write out", engine::Json(DeeplyNestedKeys()), five, authored,
       {unusable + "\"levelKeys\" holds an array, which is not a string" + kept}, {}},
      {"keys not an array", engine::Json{{"levelKeys", "A"}}, five, authored,
       {unusable + "\"levelKeys\" is not an array" + kept}, {}},
      {"unknown name", engine::Json{{"levelKeys", {"C", "X", "A"}}}, five, authored, {},
       {"There is no level defined with key X"}},
      {"duplicate catalogue name", engine::Json{{"levelKeys", {"C"}}}, {"A", "C", "C"}, authored,
       {"Two levels of the catalogue share the key C; the authored level order is played"}, {}},
      {"catalogue entry without a name", engine::Json{{"levelKeys", {"C"}}}, {"C", ""}, authored,
       {"There is not defined key for level "}, {}},
  };
  for (const Case& c : cases) {
    engine::Json settings = engine::Json::object();
    if (c.funnel) settings["levelFunnel"] = *c.funnel;
    LevelWorld w(settings);
    LevelManager* loader = w.Loader(w.Named(authored), w.Named(c.catalogue));
    // One frame applies the funnel but loads nothing yet. With the empty array the loader is still
    // alive here and has not logged its no-levels error.
    w.world.Step();
    EXPECT_EQ(LevelWorld::Order(*loader), c.order) << c.label;
    EXPECT_EQ(loader->NumberOfTotalLevels(), static_cast<int>(c.order.size())) << c.label;
    EXPECT_EQ(w.world.log().Errors(), c.errors) << c.label;
    EXPECT_EQ(w.world.log().Warnings(), c.warnings) << c.label;
  }
}

TEST(LevelManagerFunnel, AnEmptyFunnelLeavesNoLevelsAndTheLoaderGoes) {
  // The authored A and B are no fallback here: an empty order that was asked for stays in force.
  LevelWorld w(engine::Json{{"levelFunnel", {{"levelKeys", engine::Json::array()}}}});
  w.Loader(w.Named({"A", "B"}), w.Named({"A", "B"}));
  engine::Ref<engine::GameObject> object = w.levelsObject;
  w.world.Step(3);
  EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{LevelManager::kNoLevels});
  EXPECT_FALSE(object);
}

TEST(LevelManagerFunnel, AFunnelOfThreePutsLevelNumberThreePastTheEnd) {
  LevelWorld w(engine::Json{{"levelFunnel", {{"levelKeys", {"E", "C", "A"}}}}, {"repeatStartLevelIndex", 1}});
  LevelManager* loader =
      w.Loader(w.Named({"A", "B", "C", "D", "E"}), w.Named({"A", "B", "C", "D", "E"}), [](LevelManager& l) { l.AutoLoad = false; });
  w.world.Step(2);
  loader->LoadLevel(2);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "A");
  // Number 3 would be D in the authored order; with the funnel it is entry 1 + (3 - 3) mod 2 = 1,
  // C.
  loader->LoadLevel(3);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "C") << "repeats from entry 1 of the funnel's order";
}

TEST(LevelManagerRemote, WithoutRemoteConfigLevelsPastTheEndAreRandom) {
  LevelWorld w(engine::Json::object(), /*withRemoteConfig=*/false);
  LevelManager* loader = w.Loader(4, [](LevelManager& l) { l.AutoLoad = false; });
  w.world.Step(2);
  loader->LoadLevel(9);
  // The pick among the four is random, so only the fact of a load and the warning are checked.
  EXPECT_TRUE(loader->LevelIsLoaded());
  EXPECT_EQ(w.world.log().Warnings(),
            std::vector<std::string>{"There is no RemoteConfig: levels past the last one are picked at random"});
}

struct DevelopmentRun : ::testing::Test {
  // The switch is static and would carry over into later tests, even when an assertion ends one
  // early.
  ~DevelopmentRun() override { LevelManager::SetDevelopmentRun(false); }
};

TEST_F(DevelopmentRun, TheTestLevelIsCappedStoredAndForcedAtEveryLoad) {
  for (const bool development : {false, true}) {
    LevelManager::SetDevelopmentRun(development);
    LevelWorld w;
    LevelManager* loader = w.Loader(10, [](LevelManager& l) { l.TestLevelIndex = 99; });
    w.world.Step(2);
    EXPECT_EQ(LevelWorld::Loaded(*loader), development ? "L9" : "L0");
    // 99 is cut to the last index, 10 - 1 = 9, and written back to the field; outside a
    // development run the field is neither used nor touched.
    EXPECT_EQ(loader->TestLevelIndex, development ? 9 : 99);
    w.core->WinGame();
    w.core->SetLevel(4);
    EXPECT_EQ(LevelWorld::Loaded(*loader), development ? "L9" : "L4");
  }
}

TEST_F(DevelopmentRun, TheCommandLinesTestLevelOverridesTheScenes) {
  // The second argument is the command line's level; 2 wins over the 5 set on the loader below.
  LevelManager::SetDevelopmentRun(true, 2);
  LevelWorld w;
  LevelManager* loader = w.Loader(10, [](LevelManager& l) { l.TestLevelIndex = 5; });
  w.world.Step(2);
  EXPECT_EQ(LevelWorld::Loaded(*loader), "L2");
}

TEST_F(DevelopmentRun, AHandPlacedLevelIsPlayedInPlaceInDesignModeOnly) {
  for (const bool development : {false, true}) {
    LevelManager::SetDevelopmentRun(development);
    LevelWorld w;
    LevelManager* loader = w.Loader(3);
    // A child of the loader's object, added before the first frame so that start-up can find it.
    Level* placed = w.world.Create("placed", w.levelsObject).AddComponent<Level>();
    w.world.Step(2);
    EXPECT_EQ(loader->InDesignMode(), development);
    // Both passes raise one load event: design mode announces the placed level although no entry
    // of the play order is loaded, and play starts from it all the same.
    EXPECT_EQ(w.loads, 1);
    EXPECT_TRUE(w.core->IsGameStarted());
    if (development) {
      EXPECT_EQ(loader->ActiveLevel(), placed);
      EXPECT_FALSE(loader->LevelIsLoaded());
      w.core->WinGame();
      w.core->SetLevel(1);
      EXPECT_EQ(w.loads, 1) << "design mode does not follow level changes";
      loader->ClearLoadedLevel();
      EXPECT_TRUE(engine::Ref<Level>(placed)) << "clearing never removes a hand-placed level";
    } else {
      EXPECT_EQ(LevelWorld::Loaded(*loader), "L0");
    }
  }
}

}  // namespace
