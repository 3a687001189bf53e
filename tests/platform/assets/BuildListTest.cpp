/*
 * Covers the path from build.json to a loaded scene. The library reads the file into named entries
 * and installs them in the engine, which then loads scenes by their index in that list. The tests
 * follow the order of entries, the replacement of one scene by another, and what happens to the
 * engine's list when the file is bad.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/Scene.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using engine::GameObject;

namespace {

class BuildList : public ::testing::Test {
 protected:
  // Writes the files but does not install the list, so each test decides when and whether the
  // engine gets it.
  BuildList() {
    w.folder.Write("build.json", R"({"scenes": ["Title", "Board"]})");
    w.folder.Write("scenes/Title.json", R"({"objects": [{"name": "Logo"}, {"name": "Music", "components": [{"type": "Counter"}]}]})");
    w.folder.Write("scenes/Board.json", R"({"objects": [{"name": "Pegs", "children": [{"name": "Peg"}]}]})");
  }
  AssetWorld w;
};

TEST_F(BuildList, EntriesComeInFileOrderWithTheirNames) {
  const auto entries = w.library.ReadBuildList();
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "Title");
  EXPECT_EQ((*entries)[1].name, "Board");
  // The entry can be prepared straight from the list, with no engine involved.
  EXPECT_TRUE((*entries)[1].prepare());
}

TEST_F(BuildList, LoadingByIndexReplacesTheSceneKeepsSurvivorsAndRaisesSceneLoaded) {
  engine::Engine& engine = w.world.engine();
  ASSERT_TRUE(w.library.InstallBuildList(engine));
  std::vector<int> loaded;
  // Added before the first load, which is why 0 is in the expected list too.
  engine.SceneLoaded.Add([&](int index) { loaded.push_back(index); });
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine::Ref<GameObject> logo = w.world.scene().FindObject("Logo");
  engine::Ref<GameObject> music = w.world.scene().FindObject("Music");
  // Has to come before the second load, or Music would go away with Logo.
  music->DontDestroyOnLoad();

  // LoadScene only queues the change and LoadSceneNow makes it at once, so Logo lives until Step.
  ASSERT_TRUE(engine.LoadScene(1));
  EXPECT_TRUE(logo) << "a requested load waits for the next frame";
  w.world.Step();
  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
  EXPECT_FALSE(logo);
  ASSERT_TRUE(music) << "survivors stay";
  EXPECT_EQ(music->GetComponent<Counter>()->enables, 1) << "untouched by the load";
  EXPECT_EQ(w.world.scene().Name(), "Board");
  EXPECT_EQ(w.world.scene().BuildIndex(), 1);
  EXPECT_NE(w.world.scene().FindObject("Peg"), nullptr);
  // Pegs, its child Peg and the surviving Music make three.
  EXPECT_EQ(w.world.scene().ObjectCount(), 3u);
  EXPECT_TRUE(w.world.log().Errors().empty());
}

struct BadBuildList {
  const char* text;  // nullptr: no build.json
  const char* error;
};

TEST_F(BuildList, ABadBuildListIsOneErrorAndLeavesTheEnginesListAlone) {
  // In the first row Title exists and Gone does not, so the error points at /scenes/1. The
  // unfinished text is 12 characters long, so its end is reported at column 13.
  const BadBuildList rows[] = {
      {R"({"scenes": ["Title", "Gone"]})",
       "assets/build.json: /scenes/1: there is no scene 'Gone' (no file assets/scenes/Gone.json)"},
      {R"({"scenes": "Title"})", "assets/build.json: /scenes: expected an array, got a string"},
      {R"({"scenes": [1]})", "assets/build.json: /scenes/0: expected a string, got a number"},
      {R"({"scenes": ["../Title"]})", "assets/build.json: /scenes/0: '../Title' is not a scene name"},
      {R"({"levels": []})", R"(assets/build.json: /levels: the build list has only "scenes")"},
      {R"({"scenes": [)", "assets/build.json: malformed JSON at line 1, column 13: syntax error while parsing value - "
                          "unexpected end of input; expected '[', '{', or a literal"},
      {nullptr, "there is no build list (no file assets/build.json)"},
  };
  engine::Engine& engine = w.world.engine();
  // A list set by hand, whose single entry would be lost if a failed install replaced or emptied
  // it.
  engine.SetBuildList({{"Kept", {}}});
  for (const BadBuildList& row : rows) {
    SCOPED_TRACE(row.error);
    if (row.text) w.folder.Write("build.json", row.text);
    else w.folder.Remove("build.json");
    w.world.log().Clear();
    EXPECT_FALSE(w.library.InstallBuildList(engine));
    EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{row.error});
    ASSERT_EQ(engine.BuildList().size(), 1u);
    EXPECT_EQ(engine.BuildList()[0].name, "Kept");
  }
}

}  // namespace
