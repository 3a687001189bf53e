/*
 * Feeds broken scene, template and settings files to the asset library and compares the exact
 * error text. Scene failures go through the engine, with a good scene loaded first so that its
 * object, counters and name can be checked after each failed load. Template and settings failures
 * go straight to the library, which returns null and logs the error. The exact comparison means
 * that rewording a message in the library also means changing the tables here.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/Scene.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using engine::GameObject;

namespace {

// One row of the table: a label for the test trace, the content of the bad file and the full first
// error expected in the log.
struct BadFile {
  const char* what;
  const char* text;  // assets/scenes/Bad.json; nullptr: no such file
  const char* error;
};

// Every way a scene file can be wrong gives one error naming the file and the value; the scene
// loaded before stays exactly as it was.
const BadFile kBadFiles[] = {
    {"unknown component type",
     R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Counter"}, {"type": "Blaster"}]}]})",
     "assets/scenes/Bad.json: /objects/1/components/1/type: there is no component type 'Blaster'"},
    {"unknown field", R"({"objects": [{"components": [{"type": "Counter", "totl": 1}]}]})",
     "assets/scenes/Bad.json: /objects/0/components/0/totl: Counter has no field 'totl'"},
    {"wrong JSON type",
     R"({"objects": [{}, {}, {}, {"components": [{"type": "Counter"}, {"type": "Disc", "radius": "big"}]}]})",
     "assets/scenes/Bad.json: /objects/3/components/1/radius: expected a number, got a string"},
    {"bad enum name", R"({"objects": [{"components": [{"type": "Emitter", "mood": "Sleepy"}]}]})",
     "assets/scenes/Bad.json: /objects/0/components/0/mood: Mood has no member 'Sleepy' (it has Calm, Eager, Grumpy)"},
    {"dangling object reference",
     R"({"objects": [{"children": [{"components": [{"type": "Emitter", "target": {"object": "ghost"}}]}]}]})",
     "assets/scenes/Bad.json: /objects/0/children/0/components/0/target/object: there is no object with id 'ghost'"},
    {"missing template", R"({"objects": [{"components": [{"type": "Emitter", "spawn": {"template": "Nothing"}}]}]})",
     "assets/scenes/Bad.json: /objects/0/components/0/spawn: there is no template 'Nothing' (no file "
     "assets/templates/Nothing.json)"},
    {"broken template", R"({"objects": [{"components": [{"type": "Emitter", "spawn": {"template": "Broken"}}]}]})",
     "assets/scenes/Bad.json: /objects/0/components/0/spawn: the template 'Broken' could not be loaded: "
     "assets/templates/Broken.json: /objects/0/components/0/radius: expected a number, got a string"},
    {"missing settings asset",
     R"({"objects": [{"components": [{"type": "Emitter", "settings": {"settings": "Nothing"}}]}]})",
     "assets/scenes/Bad.json: /objects/0/components/0/settings: there is no settings asset 'Nothing' (no file "
     "assets/settings/Nothing.json)"},
    {"unknown operation in a listener entry",
     R"({"objects": [{"id": "c", "components": [{"type": "Counter"}, {"type": "Emitter",
        "onFire": [{"target": "c", "component": "Counter", "operation": "Explode"}]}]}]})",
     "assets/scenes/Bad.json: /objects/0/components/1/onFire/0/operation: Counter has no operation 'Explode'"},
    {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "assets/scenes/Bad.json: malformed JSON at line 2, column 16: syntax error while parsing object key - unexpected "
     "'}'; expected string literal"},
    {"unknown object key", R"({"objects": [{"nmae": "A"}]})",
     "assets/scenes/Bad.json: /objects/0/nmae: a scene object has no key 'nmae'"},
    {"unknown document key", R"({"objects": [], "things": []})",
     R"(assets/scenes/Bad.json: /things: a scene or template file has only "objects")"},
    {"id used twice", R"({"objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})",
     "assets/scenes/Bad.json: /objects/1/children/0/id: the id 'a' is already used by /objects/0"},
    {"parent that is not there", R"({"objects": [{"name": "A", "parent": "nobody"}]})",
     "assets/scenes/Bad.json: /objects/0/parent: there is no object with id 'nobody'"},
    {"parents in a loop", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
     "assets/scenes/Bad.json: /objects/0/parent: the chain of parents of this object loops back to it"},
    {"nested object naming a parent", R"({"objects": [{"id": "a", "children": [{"parent": "a"}]}]})",
     R"(assets/scenes/Bad.json: /objects/0/children/0/parent: a nested object already has its parent; "parent" is for top-level objects)"},
    {"layer out of range", R"({"objects": [{"layer": 32}]})",
     "assets/scenes/Bad.json: /objects/0/layer: a layer is from 0 to 31, got 32"},
    {"component without a type", R"({"objects": [{"components": [{"total": 1}]}]})",
     R"(assets/scenes/Bad.json: /objects/0/components/0: a component entry needs "type")"},
    {"no such file", nullptr, "there is no scene 'Bad' (no file assets/scenes/Bad.json)"},
};

// Loads Good once, then tries each bad file as build index 1. One world serves all rows, so a row
// that disturbed the loaded scene would show up in the rows after it as well.
TEST(BadSceneFile, FailsWithOneErrorNamingTheFileAndValueAndKeepsTheLoadedScene) {
  AssetWorld w;
  w.folder.Write("build.json", R"({"scenes": ["Good", "Bad"]})");
  w.folder.Write("scenes/Good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Counter", "total": 9}]}]})");
  // Installing the build list fails when a listed scene has no file, so Bad needs a placeholder
  // before the rows replace it.
  w.folder.Write("scenes/Bad.json", "{}");
  // Used by the "broken template" row, whose error must carry both the place in the scene and the
  // place in this template.
  w.folder.Write("templates/Broken.json", R"({"objects": [{"components": [{"type": "Disc", "radius": "big"}]}]})");
  ASSERT_TRUE(w.library.InstallBuildList(w.world.engine()));
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  // A Ref turns false once its object is destroyed, which is how the loop notices a lost Keeper.
  engine::Ref<GameObject> keeper = w.world.scene().FindObject("Keeper");
  ASSERT_TRUE(keeper);
  const Counter& counter = *keeper->GetComponent<Counter>();
  int loadedRaised = 0;
  // Added after Good has loaded, so the count starts at zero and could rise only through one of
  // the failing loads.
  w.world.engine().SceneLoaded.Add([&](int) { ++loadedRaised; });

  for (const BadFile& row : kBadFiles) {
    SCOPED_TRACE(row.what);
    // Writing replaces the text of the row before, and a row without text deletes the file.
    if (row.text) w.folder.Write("scenes/Bad.json", row.text);
    else w.folder.Remove("scenes/Bad.json");
    // Without this the errors of earlier rows would still be in the log and the count of two below
    // would fail.
    w.world.log().Clear();

    EXPECT_FALSE(w.world.engine().LoadSceneNow(1));
    const auto errors = w.world.log().Errors();
    // Stops here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(errors.size(), 2u) << "ours, then the engine's note that the loaded scene stays";
    // Places in the error count from zero: /objects/1/components/1/type is the second component of
    // the second object. For malformed JSON the position counts from one: in the second line of
    // that row, column 16 is the brace right after the comma.
    EXPECT_EQ(errors[0], row.error);
    EXPECT_EQ(errors[1], "The scene 'Bad' could not be loaded; the loaded scene stays");

    EXPECT_TRUE(keeper);
    // One object means that nothing of the bad file was left behind, even where its first objects
    // were valid, as with A in the first row.
    EXPECT_EQ(w.world.scene().ObjectCount(), 1u);
    EXPECT_EQ(w.world.scene().Name(), "Good");
    EXPECT_EQ(counter.total, 9);
    // Enabled once when Good loaded and not disabled since, so the scene was not switched off and
    // on again around the failed load.
    EXPECT_EQ(counter.disables, 0);
    EXPECT_EQ(counter.enables, 1);
    EXPECT_EQ(loadedRaised, 0);
  }
  // Runs a frame after all the failures to show that no half-done load is waiting to replace the
  // scene.
  w.world.Step();
  EXPECT_TRUE(keeper) << "and it keeps running";
}

// Uses the same library and the same name twice. If the failure were remembered under "Ball", the
// second call would return null although the file is now valid.
TEST(BadSceneFile, AFailedTemplateIsNotCachedSoAFixedFileLoads) {
  AssetWorld w;
  w.folder.Write("templates/Ball.json", R"({"objects": [{"components": [{"type": "Disc", "radius": "big"}]}]})");
  EXPECT_EQ(w.library.LoadTemplate("Ball"), nullptr);
  // Comparing the whole list also proves that there was just one error.
  EXPECT_EQ(w.world.log().Errors(),
            std::vector<std::string>{
                "assets/templates/Ball.json: /objects/0/components/0/radius: expected a number, got a string"});
  w.folder.Write("templates/Ball.json", R"({"objects": [{"components": [{"type": "Disc", "radius": 2}]}]})");
  const engine::Template* ball = w.library.LoadTemplate("Ball");
  ASSERT_NE(ball, nullptr);
  // The radius of 2 differs from Disc's default of 1, so it must come from the corrected file.
  EXPECT_FLOAT_EQ(ball->Instantiate(w.world.scene()).GetComponent<asset_test::Disc>()->radius, 2);
}

// A folder or a pipe where a file should be is refused before it is opened: a folder would read
// as empty text (reported as malformed JSON), a pipe would block the load for good.
TEST(BadSceneFile, AnAssetThatIsAFolderOrAPipeIsOneErrorSayingSo) {
  enum class Kind { Folder, Pipe };
  const struct {
    Kind kind;
    const char* file;
    const char* error;
  } cases[] = {
      {Kind::Folder, "templates/Ball.json", "assets/templates/Ball.json: this is a folder, not a file that can be read"},
      {Kind::Pipe, "templates/Ball.json",
       "assets/templates/Ball.json: this is not a regular file, not a file that can be read"},
      {Kind::Folder, "settings/Game.json", "assets/settings/Game.json: this is a folder, not a file that can be read"},
      {Kind::Pipe, "scenes/Level.json", "assets/scenes/Level.json: this is not a regular file, not a file that can be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A new world for each case gives an empty log and an unused folder, so Ball can be a folder
    // in one case and a pipe in the next.
    AssetWorld w;
    // Writing and then removing the file leaves its parent folder in place and the name free for
    // the folder or pipe made next.
    w.folder.Write(c.file, "");
    w.folder.Remove(c.file);
    const std::filesystem::path path = w.folder.Root() / c.file;
    // The extra level makes the asset's own path a folder that is not empty.
    if (c.kind == Kind::Folder) std::filesystem::create_directories(path / "inside");
    else ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string file = c.file;
    // ReadScene hands its error back through the string argument, while the template and settings
    // loaders below report through the log.
    if (file.starts_with("scenes/")) {
      std::string error;
      EXPECT_EQ(w.library.ReadScene("Level", error), nullptr);
      EXPECT_EQ(error, c.error);
      continue;
    }
    if (file.starts_with("templates/")) EXPECT_EQ(w.library.LoadTemplate("Ball"), nullptr);
    else EXPECT_EQ(w.library.LoadSettings<asset_test::GameSettings>("Game"), nullptr);
    EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{c.error});
  }
}

}  // namespace
