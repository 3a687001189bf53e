/*
 * Loads one scene file that uses nesting, parents named by id, references, inactive objects and a
 * listener entry, then inspects the objects it became. The fixture installs the build list, and
 * each test loads index 0 itself before it looks anything up. The expected numbers follow from the
 * scene text below, so a change there has to be carried into the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/Scene.h"
#include "support/VectorExpect.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using asset_test::Disc;
using asset_test::Emitter;
using asset_test::ShapeWatcher;
using engine::GameObject;
using engine::Vector3;

namespace {

using testing_support::ExpectNear;

// Names of the direct children in their order; deeper descendants are left out.
std::vector<std::string> ChildNames(const GameObject& object) {
  std::vector<std::string> names;
  for (const engine::Transform* child : object.transform().Children()) names.push_back(child->gameObject().Name());
  return names;
}

// Nested objects, an object placed by naming its parent (declared after it), references in both
// directions, a disabled component, an inactive object and an authored listener entry.
constexpr const char* kMainScene = R"({"objects": [
  {"id": "board", "name": "Board", "tag": "Board", "layer": 3, "position": [1, 2], "rotation": 90, "scale": 2,
   "components": [{"type": "Counter", "total": 4}],
   "children": [
     {"id": "left", "name": "Left", "position": [1, 0, 0], "components": [{"type": "Disc", "radius": 0.5, "solid": true}]},
     {"id": "hidden", "name": "Hidden", "active": false, "components": [{"type": "Counter"}]}
   ]},
  {"id": "spawner", "name": "Spawner", "parent": "left", "rotation": [0, 0, 45],
   "components": [
     {"type": "Emitter", "enabled": false, "count": 3, "target": {"object": "hidden"}, "counter": {"component": "board"},
      "onFire": [{"target": "board", "component": "Counter", "operation": "Add", "argument": 2}]},
     {"type": "ShapeWatcher", "shape": {"component": "left"}}]},
  {"name": "Loose"}
]})";

// Loading is left to the tests, so Find has nothing from the file to return until one has called
// LoadSceneNow.
class SceneFile : public ::testing::Test {
 protected:
  SceneFile() {
    w.folder.Write("build.json", R"({"scenes": ["Main"]})");
    w.folder.Write("scenes/Main.json", kMainScene);
    w.library.InstallBuildList(w.world.engine());
  }
  // Looks an object up by name, active or not. The reference it returns is good until the scene is
  // loaded again.
  GameObject& Find(const char* name) {
    // Scene::FindObject skips inactive objects; walk the hierarchy instead.
    GameObject* found = nullptr;
    // Works as a stack: the last root and the last child are visited first. The names in the scene
    // are unique, so this order does not change the result.
    std::vector<GameObject*> open = w.world.scene().RootObjects();
    while (!open.empty() && !found) {
      GameObject* o = open.back();
      open.pop_back();
      if (o->Name() == name) found = o;
      for (engine::Transform* child : o->transform().Children()) open.push_back(&child->gameObject());
    }
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  AssetWorld w;
};

TEST_F(SceneFile, BuildsTheHierarchyWithPlacementsTagsAndLayers) {
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  EXPECT_TRUE(w.world.log().Errors().empty());
  std::vector<std::string> roots;
  for (GameObject* root : w.world.scene().RootObjects()) roots.push_back(root->Name());
  // Spawner is written at the top level of the file but is no root, because its "parent" puts it
  // under Left.
  EXPECT_EQ(roots, (std::vector<std::string>{"Board", "Loose"}));
  GameObject& board = Find("Board");
  EXPECT_EQ(ChildNames(board), (std::vector<std::string>{"Left", "Hidden"}));
  EXPECT_EQ(ChildNames(Find("Left")), (std::vector<std::string>{"Spawner"}));
  EXPECT_EQ(board.Tag(), "Board");
  EXPECT_EQ(board.Layer(), 3);
  EXPECT_EQ(Find("Loose").Tag(), "Untagged");
  // A single number as scale applies to all three axes, and a single number as rotation turns
  // about z.
  ExpectNear(board.transform().LocalScale(), {2, 2, 2});
  ExpectNear(board.transform().LocalEulerAngles(), {0, 0, 90});
  // Left sits one unit along the board's x axis: turned 90 degrees and doubled, that is (0, 2).
  ExpectNear(Find("Left").transform().Position(), {1, 4, 0});
  // The board's 90 degrees plus Spawner's own 45; Left, between them, adds no rotation.
  EXPECT_NEAR(Find("Spawner").transform().EulerAngles().z, 135, 1e-3f);
  EXPECT_FALSE(Find("Hidden").ActiveSelf());
}

TEST_F(SceneFile, ReferencesResolveAndFieldsAreSetBeforeAnyHook) {
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  Counter& boardCounter = *Find("Board").GetComponent<Counter>();
  Emitter& emitter = *Find("Spawner").GetComponent<Emitter>();
  // The file names Hidden by its id, and the reference reaches it although it is inactive.
  EXPECT_EQ(emitter.target.Get(), &Find("Hidden"));
  EXPECT_EQ(emitter.counter.Get(), &boardCounter);
  // ShapeWatcher holds a reference to the base type, and the entry names just the object; the Disc
  // on Left is what fits.
  EXPECT_EQ(Find("Spawner").GetComponent<ShapeWatcher>()->shape.Get(), Find("Left").GetComponent<Disc>());
  // The member starts at -1, so 3 shows both that the creation hook ran, although the emitter is
  // disabled, and that count was set by then.
  EXPECT_EQ(emitter.countAtCreate, 3);
  EXPECT_TRUE(emitter.counterAtCreate) << "a reference to an object created after it is set before its creation hook";
  EXPECT_FALSE(emitter.Enabled());
  EXPECT_EQ(boardCounter.creates, 1);
  EXPECT_EQ(boardCounter.enables, 1);
  EXPECT_EQ(Find("Hidden").GetComponent<Counter>()->creates, 0) << "an inactive object's components wait";

  // Invoke is called directly on the list, so the emitter being disabled does not stop it.
  emitter.onFire.Invoke();
  EXPECT_EQ(boardCounter.total, 6) << "authored entry: Add(2) on the board's counter (total 4 from the file)";
}

TEST_F(SceneFile, LoadingTheSceneAgainBuildsFreshObjectsFromTheFile) {
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  // Held as a Ref because the second load destroys the object, and a plain pointer could not tell.
  engine::Ref<GameObject> first = &Find("Board");
  // Changes just the object in memory; after the reload the total must be the file's 4 again.
  Find("Board").GetComponent<Counter>()->total = 100;
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  EXPECT_FALSE(first) << "the old objects are gone";
  EXPECT_EQ(Find("Board").GetComponent<Counter>()->total, 4);
  // Board, Left, Hidden, Spawner and Loose, with nothing left from the first load.
  EXPECT_EQ(w.world.scene().ObjectCount(), 5u);
}

}  // namespace
