/*
 * Checks the ways a tween is ended early: through its handle, from inside its own setter, or by
 * target with KillAll, in the last case also from another tween's completion in mid-frame. The
 * completing flag decides between leaving the value where it stands and jumping to the end with
 * one call of the completion. Handles are expected to go stale once their tween ends and to have
 * no effect after its record is reused or the engine is replaced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Easing;
using engine::LoopMode;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenRunner;
using engine::Vector3;
using testing_support::World;
using tween_test::Gauge;
using tween_test::SameBits;
using tween_test::Show;

namespace {

const Vector3 kFrom{1, 2, 3};
const Vector3 kTo{11, -8, 3};

TEST(TweenKill, WithoutCompletingLeavesTheValueWhereItIsAndNeverCallsTheCompletion) {
  World world;
  Transform& transform = world.Create().transform();
  transform.SetPosition(kFrom);
  int done = 0;
  const TweenHandle handle =
      world.engine().tweens().PositionTo(transform, kTo, 1).WhenDone([&done] { ++done; });
  world.Step(20);
  const Vector3 midway = transform.Position();
  // If nothing had moved by now, the checks that the value stays midway would prove nothing.
  ASSERT_FALSE(SameBits(midway, kFrom));

  handle.Kill();
  EXPECT_TRUE(SameBits(transform.Position(), midway));
  EXPECT_FALSE(handle.IsAlive());
  // More than the 40 frames the tween had left, so a kill that only paused it would show.
  world.Step(90);
  EXPECT_TRUE(SameBits(transform.Position(), midway)) << Show(transform.Position());
  EXPECT_EQ(done, 0);
  handle.Kill(true);
  EXPECT_EQ(done, 0) << "a stale handle cannot complete it afterwards";
  EXPECT_TRUE(SameBits(transform.Position(), midway));
}

// Killing with completing puts the value where the tween would have ended, at once, and calls
// the completion once; later kills and frames change nothing.
TEST(TweenKill, WithCompletingJumpsToTheEndAndCompletesOnce) {
  struct Case {
    const char* name;
    std::function<TweenHandle(TweenRunner&, Transform&, int*)> start;
    int framesBeforeKill;
    Vector3 expected;
  };
  const Case cases[] = {
      {"midway",
       [](TweenRunner& t, Transform& x, int* d) {
         return t.PositionTo(x, kTo, 1).WhenDone([d] { ++*d; });
       },
       20, kTo},
      {"still in its delay (takes its start values first)",
       [](TweenRunner& t, Transform& x, int* d) {
         // The delay is 300 frames, so at frame 20 the move has not begun; completing has to reach
         // (1, 2, 3) + (1, 1, 0) = (2, 3, 3) from the position the object has now.
         return t.PositionTo(x, {1, 1, 0}, 1).ByOffset().StartAfter(5).WhenDone([d] { ++*d; });
       },
       20,
       {2, 3, 3}},
      {"before its first frame",
       [](TweenRunner& t, Transform& x, int* d) {
         return t.PositionTo(x, kTo, 1).WhenDone([d] { ++*d; });
       },
       0, kTo},
      {"yoyo of 2 ends on the start",
       [](TweenRunner& t, Transform& x, int* d) {
         // Frame 10 is in the first, forward play, yet the end is that of the whole loop, back at
         // the start.
         return t.PositionTo(x, kTo, 0.5f).Loop(2, LoopMode::Yoyo).WhenDone([d] { ++*d; });
       },
       10, kFrom},
      {"endless restart ends its current play on the end",
       [](TweenRunner& t, Transform& x, int* d) {
         // An endless loop has no last play, so the current one supplies the end.
         return t.PositionTo(x, kTo, 0.5f).Loop(engine::kLoopForever).WhenDone([d] { ++*d; });
       },
       100, kTo},
      {"endless yoyo in a backward play ends on the start",
       [](TweenRunner& t, Transform& x, int* d) {
         // Plays last 30 frames: 91 to 120 is the fourth, and even plays run from kTo to kFrom.
         return t.PositionTo(x, kTo, 0.5f).Loop(engine::kLoopForever, LoopMode::Yoyo).WhenDone([d] {
           ++*d;
         });
       },
       100, kFrom},  // frame 100 is in the fourth play (backwards)
      {"punch ends on its start",
       [](TweenRunner& t, Transform& x, int* d) {
         return t.PunchLocalPosition(x, {3, 3, 3}, 1).WhenDone([d] { ++*d; });
       },
       7, kFrom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Transform& transform = world.Create().transform();
    transform.SetPosition(kFrom);
    int done = 0;
    const TweenHandle handle = c.start(world.engine().tweens(), transform, &done);
    world.Step(c.framesBeforeKill);
    ASSERT_TRUE(handle.IsAlive());
    ASSERT_EQ(done, 0);

    handle.Kill(true);
    EXPECT_TRUE(SameBits(transform.Position(), c.expected)) << Show(transform.Position());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(handle.IsAlive());
    handle.Kill(true);
    world.Step(60);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(SameBits(transform.Position(), c.expected));
  }
}

// A setter may complete its own tween: on an ordinary frame, or on the frame the tween completes
// anyway. Setting the end value calls the setter again, which asks once more; that is answered
// by the completion under way, so the tween completes once, on its end value.
TEST(TweenKill, ASetterThatCompletesItsOwnTweenCompletesItOnce) {
  struct Case {
    const char* name;
    float completeAbove;  // the setter completes the tween once the value passes this
  };
  // Values rise by 1/60 a frame: 0.2 is passed about a fifth of the way, while 0.999 is passed
  // only by the final 1, as frame 59 gives 0.983.
  const Case cases[] = {{"midway", 0.2f}, {"on its last frame", 0.999f}};
  constexpr int kEndless = 1000;  // far more calls than the tween's 60 frames can make
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto* gauge = world.Create().AddComponent<Gauge>();
    TweenHandle handle;
    int done = 0;
    handle = world.engine()
                 .tweens()
                 .FloatTo(
                     *gauge, [] { return 0.f; },
                     [&handle, gauge, c](float value) {
                       // Stops the recursion should completing call the setter without end, so the
                       // test fails on the count below instead of overflowing the stack.
                       if (++gauge->sets > kEndless) return;
                       // Written before the kill: the nested call stores the end value 1, which a
                       // later write here would replace with the midway one.
                       gauge->fill = value;
                       if (value > c.completeAbove) handle.Kill(true);
                     },
                     1, 1)
                 .Curve(Easing::Linear)
                 .WhenDone([&done] { ++done; });
    world.Step(70);
    // At most one call for each of the 60 frames plus one that sets the end value.
    EXPECT_LE(gauge->sets, 61);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(gauge->fill, 1.f);
    EXPECT_FALSE(handle.IsAlive());
  }
}

TEST(TweenKill, KillAllEndsEveryTweenOfThatTargetOnly) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "not completing");
    World world;
    TweenRunner& tweens = world.engine().tweens();
    engine::GameObject& board = world.Create("board");
    engine::GameObject& other = world.Create("other");
    auto* gauge = board.AddComponent<Gauge>();
    int done = 0;
    auto count = [&done] { ++done; };
    tweens.PositionTo(board.transform(), kTo, 1).WhenDone(count);
    tweens.LocalScaleTo(board.transform(), Vector3::Zero(), 1).WhenDone(count);
    // The gauge sits on the board but is a target of its own, so killing the transform's tweens
    // must pass it by.
    const TweenHandle gaugeFill = tweens
                                      .FloatTo(
                                          *gauge, [gauge] { return gauge->fill; },
                                          [gauge](float v) { gauge->fill = v; }, 1, 1)
                                      .WhenDone(count);
    const TweenHandle otherMove = tweens.PositionTo(other.transform(), kTo, 1).WhenDone(count);
    world.Step(10);
    const Vector3 boardAt = board.transform().Position();

    EXPECT_EQ(tweens.KillAll(board.transform(), complete), 2)
        << "a scene object's tweens: its transform tweens, not its components'";
    EXPECT_EQ(done, complete ? 2 : 0);
    EXPECT_TRUE(SameBits(board.transform().Position(), complete ? kTo : boardAt));
    EXPECT_TRUE(gaugeFill.IsAlive());
    EXPECT_TRUE(otherMove.IsAlive());

    EXPECT_EQ(tweens.KillAll(*gauge, complete), 1);
    // Ten frames in, the fill is still short of 1, so it is 1 only if the kill completed it.
    EXPECT_EQ(gauge->fill == 1.f, complete);
    EXPECT_EQ(tweens.KillAll(board, complete), 0) << "nothing left on it";
    world.Step(60);
    EXPECT_EQ(done, complete ? 4 : 1) << "the other object's tween ran to its end";
    EXPECT_TRUE(SameBits(other.transform().Position(), kTo));
  }
}

// A completion in the middle of the frame's pass kills the tweens of a target started before
// it (already stepped this frame) and after it (not yet), and starts a fresh one: each killed
// tween counts once, the bystanders on either side still run to their end on schedule, and the
// fresh tween has its first frame the frame after.
TEST(TweenKill, KillAllFromACompletionMidFrameCountsEachTweenOnceAndLosesNoOther) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "not completing");
    World world;
    TweenRunner& tweens = world.engine().tweens();
    // What the completions see and record (they capture one pointer to it).
    struct Play {
      TweenRunner* tweens;
      engine::GameObject* target;
      engine::GameObject* fresh;
      bool complete;
      // Stays -1 if the killer's completion never runs, which a count of 0 could not tell apart.
      int killed = -1;
      // One entry for each completion, so a tween completed twice leaves an extra one.
      std::vector<std::uint64_t> targetDone;
      std::uint64_t beforeDone = 0, afterDone = 0, freshDone = 0;
    };
    Play play{&tweens, &world.Create("target"), &world.Create("fresh"), complete};
    auto now = [] { return engine::Time::FrameCount(); };
    Play* p = &play;
    // The order of these five starts sets the scene: bystander, target, killer, target, bystander.
    // The killer's 0.5 s ends on frame 30, in the middle of the pass.
    tweens.PositionTo(world.Create("before").transform(), kTo, 1).WhenDone([p, now] { p->beforeDone = now(); });
    tweens.PositionTo(play.target->transform(), kTo, 2).WhenDone([p, now] { p->targetDone.push_back(now()); });
    tweens.PositionTo(world.Create("killer").transform(), kTo, 0.5f).WhenDone([p, now] {
      p->killed = p->tweens->KillAll(*p->target, p->complete);
      // Started during the pass, which must neither step it in this frame nor lose another tween
      // to the addition.
      p->tweens->PositionTo(p->fresh->transform(), kTo, 0.5f).WhenDone([p, now] { p->freshDone = now(); });
    });
    tweens.LocalScaleTo(play.target->transform(), Vector3::Zero(), 2).WhenDone([p, now] {
      p->targetDone.push_back(now());
    });
    tweens.PositionTo(world.Create("after").transform(), kTo, 1).WhenDone([p, now] { p->afterDone = now(); });

    world.Step(30);
    EXPECT_EQ(play.killed, 2);
    // The target's own tweens would last 120 frames, so a completion at 30 can only come from the
    // kill.
    const std::vector<std::uint64_t> completedAt30 = complete ? std::vector<std::uint64_t>{30, 30} : std::vector<std::uint64_t>{};
    EXPECT_EQ(play.targetDone, completedAt30);
    EXPECT_EQ(tweens.LiveCount(), 3u) << "before, after and the fresh one";
    world.Step(40);
    EXPECT_EQ(play.beforeDone, 60u);
    EXPECT_EQ(play.afterDone, 60u);
    EXPECT_EQ(play.freshDone, 60u) << "started in frame 30, ran frames 31 to 60";
    EXPECT_EQ(play.targetDone, completedAt30) << "each killed tween completes at most once";
    EXPECT_TRUE(SameBits(play.fresh->transform().Position(), kTo));
    EXPECT_EQ(tweens.LiveCount(), 0u);
  }
}

TEST(TweenKill, StaleHandlesDoNothingEvenWhenTheRecordIsReused) {
  World world;
  TweenRunner& tweens = world.engine().tweens();
  Transform& transform = world.Create().transform();
  const TweenHandle first = tweens.PositionTo(transform, kTo, 0.1f);
  // The 0.1 s tween needs 6 frames; after 10 its record is free for the next one.
  world.Step(10);
  ASSERT_FALSE(first.IsAlive());
  const TweenHandle second = tweens.PositionTo(transform, kFrom, 1);
  EXPECT_EQ(tweens.PoolSize(), 1u) << "the second tween took the first one's record";
  // Both tweens used the same record, so a handle that named the record alone would end the second
  // tween here.
  first.Kill();
  first.Kill(true);
  EXPECT_TRUE(second.IsAlive());
  EXPECT_FALSE(TweenHandle{}.IsAlive());
  TweenHandle{}.Kill(true);
  EXPECT_TRUE(second.IsAlive());
}

TEST(TweenKill, AHandleFromAnEarlierEngineNeverMatchesALaterOnesTweens) {
  TweenHandle old;
  {
    World world;
    old = world.engine().tweens().PositionTo(world.Create().transform(), kTo, 1);
    EXPECT_TRUE(old.IsAlive());
  }
  // The runner the handle came from is destroyed, so asking must answer false without reaching
  // into it.
  EXPECT_FALSE(old.IsAlive()) << "no engine runs";
  World world;
  // Like the old one, this is the first tween of its engine, so a count that began afresh with
  // each engine would give both handles the same identity.
  const TweenHandle fresh = world.engine().tweens().PositionTo(world.Create().transform(), kTo, 1);
  EXPECT_FALSE(old.IsAlive());
  old.Kill();
  EXPECT_TRUE(fresh.IsAlive());
}

}  // namespace
