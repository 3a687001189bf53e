/*
 * Loads object templates from JSON files in a test asset folder and checks the scene objects made
 * from them. The fixture writes one template and has the library decode it; the tests then
 * instantiate it at the scene root or under a parent and read back transforms, references and
 * component values. All copies come from one shared decoded template, so several tests check that
 * a change to one copy reaches neither its siblings nor later copies. The last test covers files
 * that are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/Scene.h"
#include "support/VectorExpect.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using asset_test::Disc;
using asset_test::Emitter;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

using testing_support::ExpectNear;

// A ball: a counter and an emitter on the root (the emitter pointing at the child and at the
// root's counter), a child "Core" tagged Ball with a disc, half a unit above the root.
constexpr const char* kBall = R"({"objects": [
  {"id": "root", "name": "Ball", "position": [1, 0], "rotation": 30, "scale": [2, 2],
   "components": [
     {"type": "Counter"},
     {"type": "Emitter", "count": 2, "target": {"object": "core"}, "counter": {"component": "root"},
      "onFire": [{"target": "root", "component": "Counter", "operation": "Add", "argument": 1}]}],
   "children": [{"id": "core", "name": "Core", "tag": "Ball", "position": [0, 0.5],
                 "components": [{"type": "Disc", "radius": 0.25}]}]}
]})";

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    w.folder.Write("templates/Ball.json", kBall);
    ball = w.library.LoadTemplate("Ball");
  }
  AssetWorld w;
  // Points to the library's own decoded template: loading the same name again returns this same
  // pointer, so the fixture does not free it.
  const engine::Template* ball = nullptr;
};

TEST_F(TemplateTest, InstantiatesAtAWorldPlacementKeepingItsScale) {
  ASSERT_NE(ball, nullptr);
  // The given rotation replaces the authored 30 degrees rather than adding to it, hence 90 and not
  // 120 below. The authored position (1, 0) is replaced too, and only the scale survives.
  GameObject& copy = ball->Instantiate(w.world.scene(), {5, 5, 0}, Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(copy.Name(), "Ball");
  EXPECT_EQ(copy.ParentObject(), nullptr);
  ExpectNear(copy.transform().Position(), {5, 5, 0});
  EXPECT_NEAR(copy.transform().EulerAngles().z, 90, 1e-3f);
  ExpectNear(copy.transform().LocalScale(), {2, 2, 1});
  GameObject& core = copy.transform().Child(0).gameObject();
  EXPECT_EQ(core.Tag(), "Ball");
  // Half a unit up in the root's space: scaled by 2, turned 90 degrees: one unit to the left.
  ExpectNear(core.transform().Position(), {4, 5, 0});
}

TEST_F(TemplateTest, UnderAParentItsAuthoredPlacementIsLocalToTheParent) {
  GameObject& holder = w.world.Create("Holder");
  holder.transform().SetPosition({10, 0, 0});
  holder.transform().SetEulerAngles({0, 0, 90});
  GameObject& copy = ball->Instantiate(holder);
  EXPECT_EQ(copy.ParentObject(), &holder);
  ExpectNear(copy.transform().LocalPosition(), {1, 0, 0});
  ExpectNear(copy.transform().Position(), {10, 1, 0});  // (1, 0) turned 90 degrees about the holder
  // The holder's 90 degrees plus the authored 30.
  EXPECT_NEAR(copy.transform().EulerAngles().z, 120, 1e-3f);
}

// The ids "core" and "root" in the file are resolved anew for each copy, so an emitter must find
// its own child and its own root's counter, not those of the first copy made.
TEST_F(TemplateTest, CopiesAreIndependentAndTheirReferencesPointWithinThemselves) {
  GameObject& a = ball->Instantiate(w.world.scene());
  GameObject& b = ball->Instantiate(w.world.scene());
  Emitter& emitterA = *a.GetComponent<Emitter>();
  Emitter& emitterB = *b.GetComponent<Emitter>();
  EXPECT_EQ(emitterA.target.Get(), &a.transform().Child(0).gameObject());
  EXPECT_EQ(emitterB.target.Get(), &b.transform().Child(0).gameObject());
  EXPECT_EQ(emitterA.counter.Get(), a.GetComponent<Counter>());
  // Each call adds the file's argument of 1 to the counter on the same copy's root, so two calls
  // give 2 in `a` while `b` stays at 0.
  emitterA.onFire.Invoke();
  emitterA.onFire.Invoke();
  EXPECT_EQ(a.GetComponent<Counter>()->total, 2);
  EXPECT_EQ(b.GetComponent<Counter>()->total, 0);

  // Changed before `c` is made, so that a write leaking into the shared template would show up in
  // `c` as 9.
  a.transform().Child(0).gameObject().GetComponent<Disc>()->radius = 9;
  GameObject& c = ball->Instantiate(w.world.scene());
  EXPECT_FLOAT_EQ(b.transform().Child(0).gameObject().GetComponent<Disc>()->radius, 0.25f);
  EXPECT_FLOAT_EQ(c.transform().Child(0).gameObject().GetComponent<Disc>()->radius, 0.25f)
      << "later copies come from the file's values, not from an earlier copy";
  EXPECT_EQ(a.GetComponent<Counter>()->enables, 1) << "hooks run once the whole copy is built";
}

TEST_F(TemplateTest, ACopysFieldsAndReferencesAreSetBeforeItsHooksRun) {
  GameObject& copy = ball->Instantiate(w.world.scene());
  const Emitter& emitter = *copy.GetComponent<Emitter>();
  // Reads what the emitter noted at creation. Reading its count only after Instantiate returns
  // could not tell whether the field was set before or after the hooks.
  EXPECT_EQ(emitter.countAtCreate, 2);
  EXPECT_TRUE(emitter.counterAtCreate);
  EXPECT_EQ(copy.GetComponent<Counter>()->creates, 1);
}

TEST_F(TemplateTest, TheFileIsReadOnceOnFirstUse) {
  // The fixture has already loaded the template, so a second read of the file would meet this
  // broken text and leave an error in the log.
  w.folder.Write("templates/Ball.json", "not JSON any more");
  EXPECT_EQ(w.library.LoadTemplate("Ball"), ball) << "the same decoded template";
  GameObject& copy = ball->Instantiate(w.world.scene());
  EXPECT_EQ(copy.transform().ChildCount(), 1u);
  EXPECT_TRUE(w.world.log().Errors().empty());
}

TEST_F(TemplateTest, ATemplateMayReferToItself) {
  w.folder.Write("templates/Splitter.json",
                 R"({"objects": [{"name": "Splitter", "components": [{"type": "Emitter", "spawn": {"template": "Splitter"}}]}]})");
  const engine::Template* splitter = w.library.LoadTemplate("Splitter");
  ASSERT_NE(splitter, nullptr);
  GameObject& copy = splitter->Instantiate(w.world.scene());
  EXPECT_EQ(copy.GetComponent<Emitter>()->spawn.Get(), splitter);
  // The reference leads to the template, not to a nested copy, so one instantiation ends after one
  // object and the next is made on demand.
  GameObject& next = copy.GetComponent<Emitter>()->spawn->Instantiate(w.world.scene());
  EXPECT_EQ(next.Name(), "Splitter");
}

TEST_F(TemplateTest, ATemplateHasExactlyOneRoot) {
  w.folder.Write("templates/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
  EXPECT_EQ(w.library.LoadTemplate("Two"), nullptr);
  EXPECT_EQ(w.library.LoadTemplate("None"), nullptr);
  // The whole log is compared, so the errors must come in the order of the two loads, with no
  // others between them.
  EXPECT_EQ(w.world.log().Errors(),
            (std::vector<std::string>{
                "assets/templates/Two.json: /objects: a template has exactly one root object, this one has 2",
                "there is no template 'None' (no file assets/templates/None.json)"}));
}

}  // namespace
