/*
 * Puts the tween runner through objects and tweens that vanish while it is working. The first test
 * destroys a target from outside, between steps; the second does its killing, destroying and
 * chaining inside a completion; the third does so inside getters and setters, where the runner is
 * in the middle of a tween. Counters captured by reference record which callbacks ran, and stale
 * handles, LiveCount and PoolSize show what the runner still holds. Timings assume 60 steps to a
 * second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Easing;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenRunner;
using engine::Vector3;
using testing_support::World;
using tween_test::Gauge;

namespace {

// The destroyed object's memory is released at the frame's flush point, so a runner that
// called into it afterwards would be caught by the address sanitizer, not just by the counts.
TEST(TweenSafety, ADestroyedTargetStopsItsTweensSilently) {
  for (const bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the flush point");
    World world;
    TweenRunner& tweens = world.engine().tweens();
    GameObject& doomed = world.Create("doomed");
    auto* gauge = doomed.AddComponent<Gauge>();
    auto* sprite = doomed.AddComponent<engine::SpriteRenderer>();
    int done = 0;
    auto count = [&done] { ++done; };
    // Besides position, path, punch, float and alpha tweens in flight, the last entry is still
    // waiting: after 10 steps its 2 s delay is far from over, so the destruction must also reach a
    // tween that has not begun.
    std::vector<TweenHandle> handles{
        tweens.PositionTo(doomed.transform(), {5, 5, 0}, 1).WhenDone(count),
        tweens
            .AlongPath(doomed.transform(), {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}}, 1,
                       engine::PathShape::CatmullRom)
            .FaceAhead(0.1f)
            .WhenDone(count),
        tweens.PunchLocalScale(doomed.transform(), {1, 1, 0}, 1).WhenDone(count),
        tweens
            .FloatTo(
                *gauge, [gauge] { return gauge->fill; },
                [gauge](float v) {
                  gauge->fill = v;
                  ++gauge->sets;
                },
                1, 1)
            .WhenDone(count),
        tweens.AlphaTo(*sprite, 0, 1).WhenDone(count),
        tweens.PositionTo(doomed.transform(), {1, 1, 1}, 0.2f).StartAfter(2).WhenDone(count),
    };
    world.Step(10);
    // Copied now because gauge dangles once its object is gone. A count above 0 shows that the
    // float tween was really running when its target was destroyed.
    const int setsBefore = gauge->sets;
    ASSERT_GT(setsBefore, 0);

    if (immediate)
      engine::DestroyImmediate(&doomed);
    else
      engine::Destroy(&doomed);
    // 10 + 90 steps go past the 60 frames of the 1 s tweens but not past the 120-frame delay, so a
    // LiveCount of 0 shows that the waiting tween was dropped too.
    world.Step(90);
    EXPECT_EQ(done, 0) << "no completion for a destroyed target";
    for (const TweenHandle& handle : handles) EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(tweens.LiveCount(), 0u);
    for (const TweenHandle& handle : handles) handle.Kill(true);  // stale: harmless
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(world.log().Errors().empty()) << "silently";
  }
}

TEST(TweenSafety, CompletionsMayChainTweensKillOthersAndDestroyObjects) {
  World world;
  TweenRunner& tweens = world.engine().tweens();
  GameObject& board = world.Create("board");
  GameObject& bystander = world.Create("bystander");
  GameObject& hint = world.Create("hint");
  int bystanderDone = 0, hintDone = 0;
  std::uint64_t secondLegDoneOn = 0;
  // Looping forever, this tween never completes by itself; the board's completion has to kill it,
  // and hintDone staying 0 shows that Kill() without an argument runs no completion.
  const TweenHandle hintLoop = tweens.LocalScaleTo(hint.transform(), {2, 2, 2}, 0.3f)
                                   .Loop(engine::kLoopForever, engine::LoopMode::Yoyo)
                                   .WhenDone([&hintDone] { ++hintDone; });
  // Lasts 120 frames, so it is still in flight when the board's completion destroys its target on
  // frame 30.
  const TweenHandle bystanderMove =
      tweens.PositionTo(bystander.transform(), {9, 9, 9}, 2).WhenDone([&bystanderDone] {
        ++bystanderDone;
      });

  // The outgoing board shrinks to nothing; on completion it is destroyed, the hint loop is
  // killed, the bystander destroyed at once, and the next leg starts on a new object.
  struct Context {
    Ref<GameObject> board, bystander;
    TweenHandle hint;
    std::uint64_t* secondLegDoneOn;
  };
  Context context{&board, &bystander, hintLoop, &secondLegDoneOn};
  tweens.LocalScaleTo(board.transform(), Vector3::Zero(), 0.5f)
      .Curve(Easing::InBack)
      .WhenDone([&context, &world] {
        engine::Destroy(context.board.Get());
        context.hint.Kill();
        engine::DestroyImmediate(context.bystander.Get());
        GameObject& next = world.Create("next board");
        next.transform().SetLocalScale(Vector3::Zero());
        // Copied out so that the inner completion holds the pointer itself and leans on nothing
        // captured by the outer closure, which will have run 30 frames earlier.
        std::uint64_t* doneOn = context.secondLegDoneOn;
        world.engine()
            .tweens()
            .LocalScaleTo(next.transform(), Vector3::One(), 0.5f)
            .WhenDone([doneOn] { *doneOn = engine::Time::FrameCount(); });
      });

  world.Step(30);
  EXPECT_FALSE(context.board) << "destroyed at the flush point of the frame it completed in";
  EXPECT_FALSE(hintLoop.IsAlive());
  EXPECT_FALSE(bystanderMove.IsAlive());
  world.Step(40);
  EXPECT_EQ(hintDone, 0);
  EXPECT_EQ(bystanderDone, 0);
  EXPECT_EQ(secondLegDoneOn, 60u) << "started in frame 30's tween phase, ran frames 31 to 60";
  EXPECT_EQ(world.scene().FindObject("next board")->transform().LocalScale(), Vector3::One());
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

// Setters and getters are game code too: they may kill their own tween, destroy its owner,
// or start so many tweens that the pool grows under them.
TEST(TweenSafety, GameCodeInGettersAndSettersCannotPullTheRecordFromUnderTheRunner) {
  World world;
  TweenRunner& tweens = world.engine().tweens();
  GameObject& object = world.Create();
  auto* gauge = object.AddComponent<Gauge>();
  auto* spare = world.Create().AddComponent<Gauge>();

  // The setter kills its own tween on the third set. Afterwards sets still at 3 shows that it was
  // not called again, and stepsAfterKill at 1 shows that the running call went on to its last line
  // after the Kill.
  struct SelfKiller {
    TweenHandle handle;
    Gauge* gauge;
    int sets = 0;
    int stepsAfterKill = 0;
  } selfKiller{{}, spare};
  selfKiller.handle = tweens
                          .FloatTo(
                              object, [] { return 0.f; },
                              [&selfKiller](float) {
                                if (++selfKiller.sets != 3) return;
                                selfKiller.handle.Kill();
                                // A new tween may take the killed one's record at once; this
                                // running setter and its capture must outlive that.
                                Gauge* g = selfKiller.gauge;
                                TweenRunner::Current()->FloatTo(
                                    *g, [] { return 0.f; }, [g](float v) { g->fill = v; }, 1, 0.1f);
                                ++selfKiller.stepsAfterKill;
                              },
                              1, 1)
                          .WhenDone([] { ADD_FAILURE() << "killed, not completed"; });

  struct Spawner {
    Transform* transform;
    bool spawned = false;
  } spawner{&object.transform()};
  int spawnerSets = 0;
  tweens.FloatTo(
      object, [] { return 0.f; },
      [&spawner, &spawnerSets](float) {
        ++spawnerSets;
        // The exchange hands back the old flag: false on the first set, which goes on to spawn,
        // and true from then on. Without it each of the 30 sets would start 200 more tweens.
        if (std::exchange(spawner.spawned, true)) return;
        for (int i = 0; i < 200; ++i)
          engine::TweenRunner::Current()->LocalScaleTo(*spawner.transform, {2, 2, 2}, 0.1f);
      },
      1, 0.5f);

  // The getter destroys the gauge component, which owns this tween, and not the object, whose own
  // float tween must still make the spawner's 30 sets. The value it returns afterwards must reach
  // neither the setter nor the completion.
  Ref<Gauge> gaugeRef = gauge;
  tweens
      .FloatTo(
          *gauge,
          [gaugeRef] {
            engine::DestroyImmediate(gaugeRef.Get());
            return 0.f;
          },
          [](float) { ADD_FAILURE() << "its owner died in the getter"; }, 1, 1)
      .WhenDone([] { ADD_FAILURE() << "its owner died in the getter"; });

  world.Step(60);
  EXPECT_EQ(selfKiller.sets, 3);
  EXPECT_EQ(selfKiller.stepsAfterKill, 1);
  EXPECT_EQ(spare->fill, 1.f) << "the tween started from the setter ran to its end";
  EXPECT_EQ(spawnerSets, 30);
  EXPECT_GE(tweens.PoolSize(), 200u);
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

}  // namespace
