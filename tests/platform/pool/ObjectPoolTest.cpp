/*
 * Checks what the object pool hands out, takes back and forgets. Objects are spawned from two
 * templates, and Counter components tally the hooks that ran on them, which tells a reused object
 * from a new one and shows that hooks fire in step with activation. Destruction completes during a
 * world step or a scene load, so tests hold a Ref to what may vanish and look at it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/Scene.h"
#include "platform/pool/ObjectPool.h"
#include "platform/pool/PooledObject.h"
#include "platform/tween/TweenRunner.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  // The files must be written before the library loads them. Ball has a Counter on its root and on
  // its child, so hooks can be checked at both levels; Spark's root is authored inactive and has
  // no components.
  ObjectPoolTest() {
    w.folder.Write("templates/Ball.json",
                   R"({"objects": [{"name": "Ball", "components": [{"type": "Counter"}],
                       "children": [{"name": "Core", "components": [{"type": "Counter"}]}]}]})");
    w.folder.Write("templates/Spark.json", R"({"objects": [{"name": "Spark", "active": false}]})");
    ball = w.library.LoadTemplate("Ball");
    spark = w.library.LoadTemplate("Spark");
  }
  engine::ObjectPool& pool() { return w.world.engine().pool(); }
  // Relies on Core being the first child, as the Ball template lays it out.
  static Counter& CoreCounter(GameObject& ball) { return *ball.transform().Child(0).gameObject().GetComponent<Counter>(); }

  AssetWorld w;
  const engine::Template* ball = nullptr;
  const engine::Template* spark = nullptr;
};

TEST_F(ObjectPoolTest, SpawnGivesAnActiveRootAtThePlacement) {
  GameObject& first = pool().Spawn(*ball, {1, 2, 0}, Quaternion::Euler(0, 0, 45));
  EXPECT_TRUE(first.ActiveInHierarchy());
  EXPECT_EQ(first.ParentObject(), nullptr);
  EXPECT_EQ(first.transform().Position(), Vector3(1, 2, 0));
  EXPECT_NEAR(first.transform().EulerAngles().z, 45, 1e-3f);
  EXPECT_EQ(first.GetComponent<Counter>()->enables, 1);
  EXPECT_TRUE(pool().Spawn(*spark, {}, {}).ActiveSelf()) << "even when the template's root is authored inactive";
}

TEST_F(ObjectPoolTest, DespawnedObjectsAreDisabledAndHandedOutAgainWithTheirHooks) {
  GameObject& first = pool().Spawn(*ball, {}, {});
  // Lets the first-frame hook run before the object is put away, so a count of 1 after the second
  // use proves that it was not repeated.
  w.world.Step();
  Counter& counter = *first.GetComponent<Counter>();
  pool().Despawn(first);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(counter.disables, 1);
  EXPECT_EQ(CoreCounter(first).disables, 1) << "children too";
  EXPECT_EQ(pool().IdleCount(*ball), 1u);

  GameObject& again = pool().Spawn(*ball, {3, 4, 0}, {});
  EXPECT_EQ(&again, &first) << "reused, not rebuilt";
  EXPECT_EQ(again.transform().Position(), Vector3(3, 4, 0));
  EXPECT_TRUE(again.ActiveInHierarchy());
  EXPECT_EQ(counter.enables, 2) << "enable hooks run again";
  EXPECT_EQ(counter.creates, 1);
  w.world.Step();
  EXPECT_EQ(counter.starts, 1) << "the first-frame hook ran once, ever";
  EXPECT_EQ(pool().IdleCount(*ball), 0u);

  GameObject& second = pool().Spawn(*ball, {}, {});
  EXPECT_NE(&second, &first) << "nothing idle: a new one";
  // Two balls of two objects each, root and Core.
  EXPECT_EQ(w.world.scene().ObjectCount(), 4u);
}

TEST_F(ObjectPoolTest, EachTemplateHasItsOwnIdleObjects) {
  GameObject& b = pool().Spawn(*ball, {}, {});
  pool().Despawn(b);
  GameObject& s = pool().Spawn(*spark, {}, {});
  EXPECT_NE(&s, &b);
  EXPECT_EQ(s.Name(), "Spark");
  EXPECT_EQ(pool().IdleCount(*ball), 1u);
}

TEST_F(ObjectPoolTest, ADespawnedChildOfAnotherObjectBecomesARootAgain) {
  GameObject& holder = w.world.Create("Holder");
  GameObject& b = pool().Spawn(*ball, {}, {});
  b.transform().SetParent(&holder.transform());
  // Destroying a parent takes its children along, so an idle object left under the holder would be
  // lost to the pool when the holder goes.
  pool().Despawn(b);
  EXPECT_EQ(b.ParentObject(), nullptr);
  engine::Destroy(&holder);
  w.world.Step();
  EXPECT_EQ(&pool().Spawn(*ball, {}, {}), &b) << "it did not go with its former parent";
}

TEST_F(ObjectPoolTest, DespawningTwiceOrAnObjectFromElsewhere) {
  GameObject& b = pool().Spawn(*ball, {}, {});
  pool().Despawn(b);
  // If the second call were stored as well, two later spawns would both receive this one object.
  pool().Despawn(b);
  EXPECT_EQ(pool().IdleCount(*ball), 1u) << "kept once";
  EXPECT_EQ(b.GetComponent<Counter>()->disables, 1);

  // A Ref turns false once its object is destroyed, where a plain reference would dangle.
  Ref<GameObject> stranger = &w.world.Create("Stranger");
  pool().Despawn(*stranger);
  EXPECT_EQ(w.world.log().Warnings(),
            std::vector<std::string>{"'Stranger' was not spawned by the pool; it is destroyed instead"});
  w.world.Step();
  EXPECT_FALSE(stranger);
}

TEST_F(ObjectPoolTest, ASceneLoadDestroysIdleObjectsAndThePoolCarriesOn) {
  // One empty scene, so that index 0 has something to load.
  w.world.engine().SetBuildList({{"Empty", {}}});
  GameObject& idle = pool().Spawn(*ball, {}, {});
  Ref<GameObject> idleRef = &idle;
  Ref<GameObject> active = &pool().Spawn(*ball, {}, {});
  pool().Despawn(idle);
  ASSERT_TRUE(w.world.engine().LoadSceneNow(0));
  EXPECT_FALSE(idleRef);
  EXPECT_FALSE(active);
  // The load destroyed the idle object behind the pool's back, so the pool must not count it or
  // hand it out. The fresh ball then accounts for both objects in the scene, root and Core.
  EXPECT_EQ(pool().IdleCount(*ball), 0u);
  GameObject& fresh = pool().Spawn(*ball, {}, {});
  EXPECT_TRUE(fresh.ActiveInHierarchy());
  EXPECT_EQ(w.world.scene().ObjectCount(), 2u);
  EXPECT_TRUE(w.world.log().Errors().empty());
}

TEST_F(ObjectPoolTest, AnObjectMarkedForDestroyIsNotHandedOut) {
  GameObject& b = pool().Spawn(*ball, {}, {});
  pool().Despawn(b);
  // Destroy only marks the object, and with no step in between it still exists when Spawn runs.
  // The pool has to look at the mark, not just at whether the object is alive.
  engine::Destroy(&b);
  EXPECT_NE(&pool().Spawn(*ball, {}, {}), &b);
}

TEST_F(ObjectPoolTest, PrewarmedObjectsRunNoHookUntilSpawned) {
  pool().Prewarm(*ball, 3);
  EXPECT_EQ(pool().IdleCount(*ball), 3u);
  std::vector<GameObject*> spawned;
  // All three are taken before any is checked, and none goes back in between, so each spawn has to
  // use up another idle object.
  for (int i = 0; i < 3; ++i) spawned.push_back(&pool().Spawn(*ball, {}, {}));
  for (GameObject* o : spawned) {
    EXPECT_EQ(o->GetComponent<Counter>()->creates, 1);
    EXPECT_EQ(o->GetComponent<Counter>()->enables, 1);
    EXPECT_EQ(o->GetComponent<Counter>()->disables, 0) << "never enabled while idle";
    EXPECT_TRUE(o->GetComponent<engine::PooledObject>());
  }
  EXPECT_EQ(w.world.scene().ObjectCount(), 6u) << "no new objects were needed";
}

// A tween of an object's last use (on it, a child, or a setter owned by a component of it) ends
// when the object goes back to the pool: it neither moves the idle object nor carries on, or
// completes, on the object's next use. Tweens of other objects run on.
TEST_F(ObjectPoolTest, DespawningEndsTheTweensOfTheObjectsTreeWithoutCompleting) {
  engine::TweenRunner& tweens = w.world.engine().tweens();
  GameObject& b = pool().Spawn(*ball, {}, {});
  GameObject& core = b.transform().Child(0).gameObject();
  GameObject& bystander = w.world.Create("Bystander");
  int done = 0, bystanderDone = 0, sets = 0;
  tweens.PositionTo(b.transform(), {10, 0, 0}, 1).WhenDone([&done] { ++done; });
  tweens.LocalScaleTo(core.transform(), {3, 3, 3}, 1).WhenDone([&done] { ++done; });
  // Owned by Core's Counter although its setter touches only a local, so the pool has to find this
  // tween through its owner.
  tweens.FloatTo(CoreCounter(b), [] { return 0.f; }, [&sets](float) { ++sets; }, 1, 1)
      .WhenDone([&done] { ++done; });
  tweens.PositionTo(bystander.transform(), {5, 0, 0}, 1).WhenDone([&bystanderDone] { ++bystanderDone; });
  // Half way through tweens that last one second.
  w.world.Step(30);
  const int setsBefore = sets;

  pool().Despawn(b);
  // Only the bystander's tween is left of the four.
  EXPECT_EQ(tweens.LiveCount(), 1u);
  GameObject& again = pool().Spawn(*ball, {-5, 0, 0}, {});
  ASSERT_EQ(&again, &b);
  // Taken after the respawn: what matters is that the scale no longer changes, not which value it
  // has.
  const Vector3 coreScale = core.transform().LocalScale();
  // 70 frames in all, past the 60 a tween needs, so a survivor would have finished and raised
  // `done`.
  w.world.Step(40);
  EXPECT_EQ(again.transform().Position(), Vector3(-5, 0, 0));
  EXPECT_EQ(core.transform().LocalScale(), coreScale);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(bystanderDone, 1);
  EXPECT_EQ(bystander.transform().Position(), Vector3(5, 0, 0));
}

TEST_F(ObjectPoolTest, ClearDestroysTheIdleObjects) {
  GameObject& b = pool().Spawn(*ball, {}, {});
  Ref<GameObject> ref = &b;
  pool().Despawn(b);
  pool().Clear();
  // The step completes the destruction, after which the Ref reads false.
  w.world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(pool().IdleCount(*ball), 0u);
}

}  // namespace
