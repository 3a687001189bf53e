/*
 * Loads scenes that use the helper components from real files on disk and checks what they build
 * and do. HelperFiles writes templates, one scene and a build list into a temporary folder, then
 * loads that scene into a test world through an AssetLibrary. The tests then step the world or
 * call the components directly and look at the resulting objects. Templates are written before
 * Load, and the world is declared after the files so that it is destroyed first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/helpers/ActiveToggle.h"
#include "framework/helpers/DelayedCall.h"
#include "framework/helpers/Grid2D.h"
#include "framework/helpers/HollowBox.h"
#include "framework/helpers/ObjectSpawnerEditorTool.h"
#include "framework/helpers/TemplateInstance.h"
#include "framework/helpers/TriggerRelay.h"
#include "framework/helpers/UtilityHelperRegistration.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/registry/PlatformComponents.h"
#include "support/TempFolder.h"
#include "support/World.h"

using namespace Core::HelperComponents;

namespace {

// Every helper of the box, with its fields, as a scene file names them.
constexpr const char* kScene = R"({"objects": [
  {"id": "money", "name": "Money", "components": [
    {"type": "ParticleSystem"},
    {"type": "MoneyFlowController", "ViewPortAim": [0.9, 0.9], "flowStartLifeTime": 0.5, "planeDistance": 8,
     "deltaBetweenEmits": 0}]},
  {"name": "Time", "components": [{"type": "TimeScaleController"}, {"type": "Utils"}, {"type": "Photographer"}]},
  {"id": "tool", "name": "Tool", "components": [
    {"type": "ObjectSpawnerEditorTool", "builderPattern": "Disc", "patternCenter": [0, 1, 0], "spawnScaleFactor": 2,
     "Template": {"template": "Crate"}, "numberOfBallsLine": 3, "lineDirection": [0, 1, 0], "lineDistance": 4,
     "numberOfBallsCircle": 5, "radiusCircle": 2, "arcAngleCircle": 180, "numberOfBallsOfOuterCircle": 8,
     "radiusDisc": 4, "arcAngleDisc": 360, "numberOfCircles": 2, "widthSquare": 3, "heightSquare": 3,
     "numberOfWidthBallSquare": 2, "numberOfHeightBallSquare": 2, "numberOfBallsSpiral": 6, "startRadius": 1,
     "growFactor": 0.2, "delta": 0.3, "constantDistanceBetweenNodes": true, "widthCube": 2, "heightCube": 2,
     "depthCube": 2, "numberOfWidthBallCube": 2, "numberOfHeightBallCube": 2, "numberOfDepthBallCube": 2}]},
  {"id": "spawner", "name": "Spawner", "components": [
    {"type": "MeshRenderer", "mesh": "Box", "size": [4, 4, 4]},
    {"type": "BoxRandomObjectSpawner", "template": {"template": "Crate"}, "numberOfObjects": 3, "numberOfTrials": 20}]},
  {"name": "Grid", "components": [{"type": "Grid2D", "bounds": [6, 4], "numberOfRow": 2, "numberOfColumn": 3}]},
  {"id": "box", "name": "Box", "components": [
    {"type": "HollowBox", "width": 3, "depth": 2, "height": 1.5, "wallDepth": 0.1, "createGround": true,
     "createCeil": false, "walls": [{"object": "w0"}, {"object": "w1"}, {"object": "w2"}, {"object": "w3"}],
     "ground": null, "ceil": null}],
   "children": [{"id": "w0"}, {"id": "w1"}, {"id": "w2"}, {"id": "w3"}]},
  {"id": "zone", "name": "Zone", "components": [
    {"type": "TriggerRelay", "tags": [{"value": "Ball"}], "destroyOnEnter": false, "destroyOnExit": true,
     "triggerEnter": [{"target": "grid", "component": "Grid2D", "operation": "Fill"}], "triggerExit": []},
    {"type": "CollisionRelay", "tags": ["Ball"], "collisionEnter": [], "collisionExit": []}]},
  {"id": "grid", "name": "Grid Two", "components": [{"type": "Grid2D", "bounds": [2, 2], "numberOfRow": 1, "numberOfColumn": 1}]},
  {"name": "Later", "components": [
    {"type": "DelayedCall", "delay": 0.25,
     "call": [{"target": "spawner", "component": "BoxRandomObjectSpawner", "operation": "SpawnTemplatesRuntime"}]},
    {"type": "GUIDGenerator", "_guid": "1b4e28ba-2fa1-41d2-883f-0016d3cca427"},
    {"type": "ObjectInitializer"}]}
]})";

// A fresh assets folder for the helpers: templates by name and one scene, loaded into a world.
// Declared before the world, so the library outlives the scene made from it.
struct HelperFiles {
  // Both sets of component types are registered before anything is loaded, because the scenes mix
  // platform types such as MeshRenderer with the helpers. The folders must exist as well, since an
  // ofstream does not create them.
  HelperFiles() {
    engine::RegisterPlatformComponents(registry);
    RegisterUtilityHelperComponents(registry);
    std::filesystem::create_directories(temp / "scenes");
    std::filesystem::create_directories(temp / "templates");
  }
  // The file name is the name a scene uses: Template("Crate", ...) writes templates/Crate.json,
  // which {"template": "Crate"} refers to.
  void Template(const std::string& name, const std::string& text) {
    std::ofstream(temp / "templates" / (name + ".json")) << text;
  }
  // Writes the scene as the build's only scene and loads it now.
  bool Load(testing_support::World& world, const std::string& scene) {
    std::ofstream(temp / "scenes" / "Scene.json") << scene;
    std::ofstream(temp / "build.json") << R"({"scenes": ["Scene"]})";
    // The library is made here and not in the constructor, so the scene, the build list and the
    // templates are already on disk when it starts.
    library.emplace(registry, temp.Path());
    // The build list holds one scene, so its index is 0. If installing the list fails, the load is
    // not tried and the result is false.
    return library->InstallBuildList(world.engine()) && world.engine().LoadSceneNow(0);
  }
  engine::ComponentRegistry registry;
  testing_support::TempFolder temp;
  // Members are destroyed in reverse order, so the library goes before the folder and the registry
  // it was made with.
  std::optional<engine::AssetLibrary> library;
};

TEST(HelperSceneFile, EveryHelperAndFieldLoadsAndPlays) {
  HelperFiles files;
  files.Template("Crate", R"({"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]})");
  testing_support::World world;
  ASSERT_TRUE(files.Load(world, kScene)) << testing::PrintToString(world.log().Errors());
  // A step is a sixtieth of a second, so 30 steps make half a second, twice the 0.25 s that
  // DelayedCall waits before it calls the spawner.
  world.Step(30);
  EXPECT_TRUE(world.log().Errors().empty()) << testing::PrintToString(world.log().Errors());

  auto& scene = world.scene();
  auto* tool = scene.FindComponent<ObjectSpawnerEditorTool>();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->BuilderPattern(), ObjectSpawnerEditorTool::Pattern::Disc);
  EXPECT_EQ(tool->DiscLayout()->CopyCount(), 12);  // rings of 8 and 4
  // Three is the numberOfObjects that the scene gives the spawner.
  EXPECT_EQ(scene.FindObject("Spawner")->transform().ChildCount(), 3u);  // the delayed call ran
  auto* box = scene.FindComponent<HollowBox>();
  // The file asks for a ground but names none, so the edit has to make one. Together with the four
  // walls named in the file that gives the five children checked below; createCeil is false and
  // adds nothing.
  box->OnFieldsEdited();
  EXPECT_EQ(box->Wall(0), scene.FindObject("w0"));
  ASSERT_TRUE(box->Ground());
  EXPECT_EQ(scene.FindObject("Box")->transform().ChildCount(), 5u);
  auto* ball = &world.Create("ball");
  // The tag has to be set before the relay is called, because the relay in the scene lists "Ball"
  // as its tag.
  ball->SetTag("Ball");
  auto* relay = scene.FindComponent<TriggerRelay>();
  // Calls the relay directly, so no colliders have to meet. Its triggerEnter list names the id
  // "grid", which belongs to the object called Grid Two and not to the one called Grid.
  relay->RelayEnter(*ball);
  EXPECT_TRUE(scene.FindObject("Grid Two")->GetComponent<Grid2D>()->isFilled());
}

// A hollow box whose file names other than four walls gets four new ones on its next edit; one
// that names four keeps them, even when a later one of them is gone.
TEST(HelperSceneFile, AHollowBoxWithoutFourWallsMakesFourNewOnes) {
  struct Case {
    const char* name;
    const char* walls;
    // The four objects in the file stay children even when the box does not use them, so four new
    // walls make 8 and keeping the old ones leaves 4.
    std::size_t children;  // after the edit
    // Whether wall 0 is still the w0 of the file.
    bool keepsFirst;
  };
  const Case cases[] = {
      {"two walls", R"([{"object": "w0"}, {"object": "w1"}])", 8, false},
      {"five walls", R"([{"object": "w0"}, {"object": "w1"}, {"object": "w2"}, {"object": "w3"}, {"object": "w0"}])",
       8, false},
      {"no list", "[]", 8, false},
      {"four walls", R"([{"object": "w0"}, {"object": "w1"}, {"object": "w2"}, {"object": "w3"}])", 4, true},
      {"four, the last missing", R"([{"object": "w0"}, {"object": "w1"}, {"object": "w2"}, null])", 4, true},
  };
  for (const Case& c : cases) {
    HelperFiles files;
    testing_support::World world;
    const std::string scene = std::string(R"({"objects": [{"id": "box", "name": "Box", "components": [
      {"type": "HollowBox", "width": 2, "walls": )") + c.walls + R"(}],
      "children": [{"id": "w0"}, {"id": "w1"}, {"id": "w2"}, {"id": "w3"}]}]})";
    ASSERT_TRUE(files.Load(world, scene)) << c.name << testing::PrintToString(world.log().Errors());
    auto* box = world.scene().FindComponent<HollowBox>();
    // Loading leaves the wall list as the file gave it; this edit is the step under test.
    box->OnFieldsEdited();
    EXPECT_EQ(world.scene().FindObject("Box")->transform().ChildCount(), c.children) << c.name;
    // Compares two booleans, so a case with false also fails when the box goes on using w0.
    EXPECT_EQ(box->Wall(0) == world.scene().FindObject("w0"), c.keepsFirst) << c.name;
    // Stops one short of the last wall, which is null in the last case and stays so after the
    // edit.
    for (std::size_t i = 0; i + 1 < HollowBox::kWallCount; ++i) {
      ASSERT_TRUE(box->Wall(i)) << c.name << " wall " << i;
      // The scene sets no height, so the expected 1 is the default.
      EXPECT_NEAR(box->Wall(i)->transform().LocalScale().y, 1, 1e-5f) << c.name << " wall " << i << " is sized";
    }
    // Half of the width 2 gives 1, and the other 0.1 comes from values that the scene leaves at
    // their defaults.
    EXPECT_NEAR(box->Wall(0)->transform().LocalPosition().x, 1.1f, 1e-5f) << c.name;
  }
}

// Two instances of one template are two independent copies whose references stay inside each
// copy; an instance without a template warns and makes nothing; a toggle passes over a target
// that has gone.
TEST(HelperSceneFile, TemplateInstancesCopyTheirTemplateWithReferencesInsideEachCopy) {
  HelperFiles files;
  files.Template("Panel", R"({"objects": [{"id": "root", "name": "Panel",
    "components": [{"type": "ActiveToggle", "targets": [{"object": "body"}, {"object": "gone"}]}],
    "children": [{"id": "body", "name": "Body", "active": false}, {"id": "gone", "name": "Gone"}]}]})");
  testing_support::World world;
  ASSERT_TRUE(files.Load(world, R"({"objects": [
    {"name": "First", "components": [{"type": "TemplateInstance", "template": {"template": "Panel"}}]},
    {"name": "Second", "components": [{"type": "TemplateInstance", "template": {"template": "Panel"}}]},
    {"name": "Empty", "components": [{"type": "TemplateInstance", "template": null}]}]})"))
      << testing::PrintToString(world.log().Errors());
  // The warning is there before the first step, so it comes from loading. Comparing the whole list
  // also shows that the two instances with a template gave no warning.
  EXPECT_EQ(world.log().Warnings(), std::vector<std::string>{"TemplateInstance on Empty names no template"});
  world.Step();

  std::vector<engine::GameObject*> copies;
  for (const char* holder : {"First", "Second"}) {
    engine::GameObject* copy = world.scene().FindObject(holder)->GetComponent<TemplateInstance>()->Instance();
    ASSERT_NE(copy, nullptr) << holder;
    // The copy hangs below the object that holds the TemplateInstance, so it moves along with that
    // object.
    EXPECT_EQ(copy->transform().Parent(), &world.scene().FindObject(holder)->transform());
    copies.push_back(copy);
  }
  EXPECT_EQ(world.scene().FindObject("Empty")->transform().ChildCount(), 0u);
  // Child 0 is Body and child 1 is Gone, in the order the template lists them. Looking through the
  // copy avoids a search by name, which would be ambiguous with two copies in the scene.
  auto body = [](engine::GameObject* copy) { return &copy->transform().Child(0).gameObject(); };
  // Destroyed at once, so the target is already gone when Toggle runs on the next line. The second
  // copy keeps its own Gone for the last check.
  engine::DestroyImmediate(&copies[0]->transform().Child(1).gameObject());
  // Body is authored inactive, so one toggle makes it active. The missing second target must not
  // stop that.
  copies[0]->GetComponent<ActiveToggle>()->Toggle();
  EXPECT_TRUE(body(copies[0])->ActiveSelf());
  EXPECT_FALSE(body(copies[1])->ActiveSelf()) << "the second copy's toggle is its own";
  // The two copies now get opposite calls: the first body goes from active to inactive and the
  // second from inactive to active. A reference that crossed from one copy to the other would
  // spoil one of the results.
  copies[1]->GetComponent<ActiveToggle>()->Show();
  copies[0]->GetComponent<ActiveToggle>()->Hide();
  EXPECT_FALSE(body(copies[0])->ActiveSelf());
  EXPECT_TRUE(body(copies[1])->ActiveSelf());
  // Gone was active from the start, so a Show that merely flipped its targets would have hidden
  // it.
  EXPECT_TRUE(copies[1]->transform().Child(1).gameObject().ActiveSelf()) << "Show leaves a shown target shown";
}

// A template that includes itself, directly or through another, would be copied without end;
// the copy that would close the loop places nothing, with one error naming the loop, and the
// rest of the scene (a plain nesting of one template in another place) is built as authored.
TEST(HelperSceneFile, ATemplateThatIncludesItselfIsCopiedOnceWithOneError) {
  struct Case {
    const char* name;
    const char* outer;  // the template the scene places
    // The complete list of errors expected, so a second report of the same loop fails the case.
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {"itself", "Loop", {"TemplateInstance on Loop would place 'Loop' inside a copy of itself (Loop -> Loop); it places nothing"}},
      {"through another", "Ping",
       {"TemplateInstance on Pong would place 'Ping' inside a copy of itself (Ping -> Pong -> Ping); it places nothing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelperFiles files;
    for (const char* name : {"Loop", "Ping", "Pong"}) {
      // Loop includes itself, while Ping and Pong include each other. The three files are written
      // in both cases, and the scene decides which loop is entered.
      const std::string inner = std::string(name) == "Ping" ? "Pong" : std::string(name) == "Pong" ? "Ping" : "Loop";
      files.Template(name, std::string(R"({"objects": [{"name": ")") + name +
                               R"(", "components": [{"type": "TemplateInstance", "template": {"template": ")" + inner +
                               R"("}}]}]})");
    }
    // A template without a TemplateInstance, used twice in the scene to show that ordinary nesting
    // is left alone.
    files.Template("Panel", R"({"objects": [{"name": "Panel"}]})");
    testing_support::World world;
    ASSERT_TRUE(files.Load(world, std::string(R"({"objects": [
      {"name": "Holder", "components": [{"type": "TemplateInstance", "template": {"template": ")") + c.outer + R"("}}]},
      {"name": "Outer", "components": [{"type": "TemplateInstance", "template": {"template": "Panel"}}],
       "children": [{"name": "Inner", "components": [{"type": "TemplateInstance", "template": {"template": "Panel"}}]}]}]})"))
        << testing::PrintToString(world.log().Errors());
    // For Ping, the holder places Ping, the instance in it places Pong, and the instance in Pong
    // would place Ping again. That third placement is refused, which is why the error names Pong
    // as the object. The error is already present after loading.
    EXPECT_EQ(world.log().Errors(), c.errors);
    world.Step();
    engine::GameObject* copy = world.scene().FindObject("Holder")->GetComponent<TemplateInstance>()->Instance();
    ASSERT_NE(copy, nullptr);
    // The outermost copy is still made; what is refused is the placement that would repeat it.
    EXPECT_EQ(copy->Name(), c.outer);
    // Inner and its parent Outer both place Panel, yet neither stands inside a copy of Panel, so
    // this is not a loop.
    EXPECT_NE(world.scene().FindObject("Inner")->GetComponent<TemplateInstance>()->Instance(), nullptr);
    EXPECT_EQ(world.scene().FindObject("Outer")->transform().ChildCount(), 2u) << "Inner and the outer copy";
  }
}

}  // namespace
