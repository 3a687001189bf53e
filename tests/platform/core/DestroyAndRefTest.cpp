/*
 * Checks when destroyed objects and components disappear, how handles to them read afterwards, and
 * what loading a scene does to the objects already there. A deferred destroy only marks its target
 * until the flush inside world.Step, while an immediate one takes effect during the call; handles
 * read absent after either. Where the order of hooks matters, recorder components write each
 * hook's name and frame number into a journal, which is compared with the expected sequence.
 */
#include <gtest/gtest.h>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "support/Recorder.h"
#include "support/World.h"

using testing_support::Journal;
using testing_support::Recorder;
using testing_support::World;

namespace {

struct Plain : engine::Component {};

TEST(Destroy, DeferredDestroyKeepsTheObjectUntilTheFlushPoint) {
  World world;
  auto& object = world.Create("doomed");
  engine::Ref<engine::GameObject> ref = &object;
  engine::Ref<Plain> component = object.AddComponent<Plain>();
  engine::Destroy(&object);
  EXPECT_TRUE(ref) << "still there until the frame's flush";
  EXPECT_TRUE(object.IsMarkedForDestroy());
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component) << "its components go with it";
  EXPECT_EQ(world.scene().ObjectCount(), 0u);
}

// The middle of a chain of three is destroyed, which shows both directions: the grandchild below
// goes with it, and the parent above stays but loses it from its list of children.
TEST(Destroy, ImmediateDestroyIsAbsentAtOnceWithItsChildren) {
  World world;
  auto& parent = world.Create("parent");
  auto& child = world.Create("child", &parent);
  auto& grandchild = world.Create("grandchild", &child);
  engine::Ref<engine::GameObject> childRef = &child, grandRef = &grandchild;
  engine::DestroyImmediate(&child);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandRef);
  EXPECT_EQ(parent.transform().ChildCount(), 0u);
  world.Step();
  EXPECT_EQ(world.scene().ObjectCount(), 1u);
}

TEST(Destroy, DestroyingAComponentLeavesTheObjectAndItsOtherComponents) {
  World world;
  auto& object = world.Create();
  auto* first = object.AddComponent<Plain>();
  engine::Ref<Plain> second = object.AddComponent<Plain>();
  engine::Destroy(first);
  // Both components have the same type and the look-up returns the earlier one, so getting `first`
  // shows that the mark alone does not hide it.
  EXPECT_EQ(object.GetComponent<Plain>(), first) << "deferred: still found this frame";
  world.Step();
  EXPECT_EQ(object.GetComponent<Plain>(), second.Get());
  EXPECT_EQ(object.Components().size(), 1u);
}

TEST(Destroy, DestroyInsideAHookIsSafeForTheRestOfThePass) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  struct Killer : engine::Component {
    engine::Ref<engine::GameObject> victim;
    // Runs again in the second step, when the victim is gone and the handle yields null; the
    // journal must gain nothing from that call.
    void OnFrame() override { engine::DestroyImmediate(victim.Get()); }
  };
  auto* killer = world.Create("killer").AddComponent<Killer>();
  auto& victim = world.Create("victim");
  victim.AddComponent<Recorder>(journal, "v");
  killer->victim = &victim;
  world.Step(2);
  // The start entry comes before the disable although the killer was created first, because start
  // hooks have run before the per-frame pass in which it strikes.
  EXPECT_EQ(journal, (Journal{"v.create@0", "v.enable@0", "v.start@1", "v.disable@1", "v.destroy@1"}))
      << "the victim, later in creation order, gets no frame hook once destroyed";
}

TEST(Ref, HandlesReadAbsentOnceTheirTargetDies) {
  World world;
  engine::Ref<engine::GameObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);

  auto& object = world.Create();
  auto* component = object.AddComponent<Plain>();
  engine::Ref<Plain> typed = component;
  // A handle converts to one of a base type by itself; the way back down needs RefCast.
  engine::Ref<engine::Component> base = typed;
  EXPECT_EQ(base.Get(), component);
  EXPECT_EQ(engine::RefCast<Plain>(base).Get(), component);
  engine::DestroyImmediate(&object);
  EXPECT_FALSE(typed);
  EXPECT_FALSE(base);
  // Uses the raw pointer after the destroy, which works only while the memory is still held, so
  // this check has to stay ahead of the Step below.
  EXPECT_EQ(engine::Ref<Plain>(component).Get(), nullptr)
      << "a handle taken from a dead (not yet released) object is absent too";

  world.Step();  // memory released; the slot may be reused by a newcomer
  auto& newcomer = world.Create();
  EXPECT_FALSE(typed) << "a reused slot does not revive old handles";
  EXPECT_TRUE(engine::Ref<engine::GameObject>(&newcomer));
}

// A teardown hook at shutdown that creates an object (an effect spawned on destruction): the new
// object is torn down too, its hooks running while the scene still answers look-ups.
TEST(Destroy, ObjectsMadeByTeardownHooksAtShutdownAreTornDownWhileTheSceneAnswers) {
  struct LooksUpTheScene : engine::Component {
    explicit LooksUpTheScene(int& destroyed) : destroyed(&destroyed) {}
    void OnDestroy() override {
      // The result is dropped on purpose: what counts is that a look-up can still run at this
      // point of the teardown.
      if (engine::Engine* engine = engine::Engine::Current()) (void)engine->scene().FindComponent<Plain>();
      ++*destroyed;
    }
    int* destroyed;
  };
  struct SpawnsOnDestroy : engine::Component {
    explicit SpawnsOnDestroy(int& destroyed) : destroyed(&destroyed) {}
    // Adds an object while the scene is already being torn down, so a teardown that only walked
    // the objects present at its start would miss it.
    void OnDestroy() override { scene().CreateObject("late").AddComponent<LooksUpTheScene>(*destroyed); }
    int* destroyed;
  };
  // Lives outside the block below, whose end destroys the world, so the hooks can still write to
  // it and the test can read it afterwards.
  int destroyed = 0;
  {
    World world;
    world.Create("first").AddComponent<SpawnsOnDestroy>(destroyed);
    world.Step();
  }
  // Exactly 1: the late object's hook is neither skipped nor run twice.
  EXPECT_EQ(destroyed, 1);
}

TEST(SceneLoad, SurvivorsStayAndTheRestIsReplaced) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  world.engine().SetBuildList({
      {"first", [&] {
         return engine::Engine::SceneBuild([&](engine::Scene& s) {
           // AddComponent returns the component, so the chain goes back through gameObject() to
           // mark the whole object as a survivor.
           s.CreateObject("stays").AddComponent<Recorder>(journal, "stays")->gameObject().DontDestroyOnLoad();
           s.CreateObject("goes").AddComponent<Recorder>(journal, "goes");
         });
       }},
      {"second", [&] {
         return engine::Engine::SceneBuild([&](engine::Scene& s) {
           s.CreateObject("new").AddComponent<Recorder>(journal, "new");
         });
       }},
  });
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  // No start entries yet, since the load happens at frame 0 and no step has run.
  EXPECT_EQ(journal, (Journal{"stays.create@0", "goes.create@0", "stays.enable@0", "goes.enable@0"}))
      << "a loaded scene is built whole before any creation hook, then every enable";
  journal.clear();
  int loaded = -1;
  world.engine().SceneLoaded.Add([&](int index) { loaded = index; });
  // True means only that the request was accepted; the scene is swapped in the next Step.
  ASSERT_TRUE(world.engine().LoadScene(1));
  EXPECT_TRUE(world.scene().FindObject("goes")) << "a requested load waits for the next frame";
  world.Step();
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(world.scene().FindObject("goes"));
  EXPECT_TRUE(world.scene().FindObject("stays"));
  EXPECT_TRUE(world.scene().FindObject("new"));
  EXPECT_EQ(world.scene().BuildIndex(), 1);
  // The first two entries belong to the old scene's object, so it is torn down before the new
  // one's hooks run, and "stays" is not disabled on the way.
  EXPECT_EQ(journal[0], "goes.disable@1");
  EXPECT_EQ(journal[1], "goes.destroy@1");
}

TEST(SceneLoad, BadIndexAndFailedBuildChangeNothing) {
  World world;
  // An empty SceneBuild is how a build function reports that it failed.
  world.engine().SetBuildList({{"broken", [] { return engine::Engine::SceneBuild(); }}});
  world.Create("before");
  // Refused at the call itself: the error is in the log although no step follows.
  EXPECT_FALSE(world.engine().LoadScene(5));
  EXPECT_FALSE(world.engine().LoadSceneNow(0));
  EXPECT_EQ(world.log().Errors(),
            (std::vector<std::string>{"There is no scene at build index 5 (the build has 1)",
                                      "The scene 'broken' could not be loaded; the loaded scene stays"}));
  EXPECT_TRUE(world.scene().FindObject("before"));
}

}  // namespace
