/*
 * Loads settings assets by name and type and checks the values, the sharing and the errors. A
 * successful load is kept by the library, so later requests and references from other assets get
 * the same instance. A failed load returns null, logs one error and leaves the name free to be
 * read again. The fixture's files refer to each other: Game names the template Ball and the
 * settings asset Bonus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/Scene.h"

using asset_test::AssetWorld;
using asset_test::BonusSettings;
using asset_test::Emitter;
using asset_test::GameSettings;
using asset_test::Mood;

namespace {

class SettingsAsset : public ::testing::Test {
 protected:
  // Nothing is loaded here, so each test starts with an empty cache and can still change the files
  // before the first read.
  SettingsAsset() {
    w.folder.Write("templates/Ball.json", R"({"objects": [{"name": "Ball"}]})");
    w.folder.Write("settings/Bonus.json", R"({"type": "BonusSettings", "multiplier": 4})");
    w.folder.Write("settings/Game.json", R"({"type": "GameSettings", "startMoney": 100, "mood": "Eager",
        "tiers": [1, 2], "tunings": [{"speed": 3}], "ball": {"template": "Ball"}, "bonus": {"settings": "Bonus"},
        "lives": 5})");
  }
  AssetWorld w;
};

TEST_F(SettingsAsset, LoadsByNameIntoTheRegisteredType) {
  const GameSettings* game = w.library.LoadSettings<GameSettings>("Game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->startMoney, 100);
  EXPECT_EQ(game->mood, Mood::Eager);
  EXPECT_EQ(game->tiers, (std::vector<int>{1, 2}));
  ASSERT_EQ(game->tunings.size(), 1u);
  EXPECT_FLOAT_EQ(game->tunings[0].speed, 3);
  // Compares addresses: the reference inside the asset and a direct load must give the same
  // template.
  EXPECT_EQ(game->ball.Get(), w.library.LoadTemplate("Ball"));
  ASSERT_TRUE(game->bonus);
  EXPECT_EQ(game->bonus->multiplier, 4);
  EXPECT_EQ(game->bonus.Get(), w.library.LoadSettings<BonusSettings>("Bonus")) << "one instance per name";
  // "lives" is a property, so the value passes through SetLives, which raises negative numbers to
  // 0 and leaves 5 as it is.
  EXPECT_EQ(game->Lives(), 5);
  EXPECT_FLOAT_EQ(game->payout, 1) << "fields the file leaves out keep the type's defaults";
}

TEST_F(SettingsAsset, IsReadOnceAndSharedByEveryReference) {
  const GameSettings* game = w.library.LoadSettings<GameSettings>("Game");
  // The file changes after the first read; the old address and the old 100 below show that it is
  // not read again.
  w.folder.Write("settings/Game.json", R"({"type": "GameSettings", "startMoney": 999})");
  EXPECT_EQ(w.library.LoadSettings<GameSettings>("Game"), game);
  EXPECT_EQ(game->startMoney, 100);

  w.folder.Write("build.json", R"({"scenes": ["Main"]})");
  w.folder.Write("scenes/Main.json",
                 R"({"objects": [{"name": "E", "components": [{"type": "Emitter", "settings": {"settings": "Game"}}]}]})");
  // Both files must exist by now, since installing reads the build list and checks that its scenes
  // have files.
  ASSERT_TRUE(w.library.InstallBuildList(w.world.engine()));
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  const Emitter& emitter = *w.world.scene().FindObject("E")->GetComponent<Emitter>();
  // The reference in the scene is resolved through the same cache, so it too points at the
  // instance read before the rewrite.
  EXPECT_EQ(emitter.settings.Get(), game);
  EXPECT_EQ(emitter.settings.Name(), "Game");
}

struct BadSettings {
  const char* name;
  const char* text;  // settings/<name>.json
  const char* error;
};

// Asks for each row as GameSettings. Every row has its own name, so none can be answered from the
// result of another.
TEST_F(SettingsAsset, ABadAssetIsOneErrorAndNothingIsCached) {
  const BadSettings rows[] = {
      {"NoType", R"({"startMoney": 1})", R"(assets/settings/NoType.json: a settings asset needs "type")"},
      {"OtherType", R"({"type": "BonusSettings"})",
       "assets/settings/OtherType.json: /type: this settings asset is a BonusSettings, and a GameSettings was asked for"},
      {"NoSuchType", R"({"type": "Wallet"})", "assets/settings/NoSuchType.json: /type: there is no plain type 'Wallet'"},
      {"BadField", R"({"type": "GameSettings", "startMoney": "lots"})",
       "assets/settings/BadField.json: /startMoney: expected an integer, got a string"},
      {"Unknown", R"({"type": "GameSettings", "wallet": 1})",
       "assets/settings/Unknown.json: /wallet: GameSettings has no field 'wallet'"},
      {"BadBall", R"({"type": "GameSettings", "ball": {"template": "Nope"}})",
       "assets/settings/BadBall.json: /ball: there is no template 'Nope' (no file assets/templates/Nope.json)"},
      {"Missing", nullptr, "there is no settings asset 'Missing' (no file assets/settings/Missing.json)"},
  };
  for (const BadSettings& row : rows) {
    SCOPED_TRACE(row.name);
    // A row without text writes nothing, and as no other row uses the name, the file is simply
    // absent.
    if (row.text) w.folder.Write(std::string("settings/") + row.name + ".json", row.text);
    w.world.log().Clear();
    EXPECT_EQ(w.library.LoadSettings<GameSettings>(row.name), nullptr);
    EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{row.error});
  }
  // Reuses a name that failed above, now with valid content, in the same library.
  w.folder.Write("settings/BadField.json", R"({"type": "GameSettings", "startMoney": 7})");
  const GameSettings* fixed = w.library.LoadSettings<GameSettings>("BadField");
  ASSERT_NE(fixed, nullptr) << "a failed read is not remembered";
  EXPECT_EQ(fixed->startMoney, 7);
}

TEST_F(SettingsAsset, OneNameIsOneTypeOnly) {
  // This load has to come first: it puts Bonus in the cache under its own type. The second request
  // then fails against the cached asset, so its error names the asset and no file, unlike the
  // OtherType row above, where the mismatch is found while reading.
  ASSERT_NE(w.library.LoadSettings<BonusSettings>("Bonus"), nullptr);
  EXPECT_EQ(w.library.LoadSettings<GameSettings>("Bonus"), nullptr);
  EXPECT_EQ(w.world.log().Errors(),
            std::vector<std::string>{"the settings asset 'Bonus' is a BonusSettings, not a GameSettings"});
}

}  // namespace
