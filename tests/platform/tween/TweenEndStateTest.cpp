/*
 * Runs one table of tweens through one test: start the tween on a fresh object, stop a frame short
 * of its end, step once more, then keep stepping. Values are compared bit for bit, so an end with
 * a rounding error, or a zero of the wrong sign, fails. The rows cover positions, scales, punches
 * and paths together with offsets, loops, a delay and curves that overshoot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TweenTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Easing;
using engine::LoopMode;
using engine::PathShape;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenRunner;
using engine::Vector3;
using testing_support::World;
using tween_test::SameBits;
using tween_test::Show;

namespace {

// Where a tween leaves its value when it completes, and when: each case starts one tween on a
// root object between frames, then the world steps 1/60 s frames. On the frame it completes the
// value is the expected one to the last bit, the completion has run once and the handle is
// stale; the frame before, it was still running; afterwards nothing changes any more.
struct EndCase {
  const char* name;
  Vector3 startPosition;
  Vector3 startScale;
  // Starts the tween; its completion must add one to `*done`.
  std::function<TweenHandle(TweenRunner&, Transform&, int* done)> start;
  // Duration times 60, multiplied by the plays of a loop, plus the frames of a delay; a zero
  // duration still takes one frame.
  int completesOnFrame;
  bool readsScale;  // the case checks the local scale, not the position
  Vector3 expected;
};

// gtest finds this by argument lookup and prints the name in failures instead of the struct's raw
// bytes.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

auto Count(int* done) {
  return [done] { ++*done; };
}

const Vector3 kStart{1.3f, -0.f, 7.1f};  // -0 on purpose: an end "start + 0" would turn it +0
const Vector3 kTo{4, -5, 6};

// The rows copy kStart and kTo while the program starts up, so both must be defined above: objects
// in one source file are initialised in order.
const EndCase kEndCases[] = {
    {"world position", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PositionTo(x, kTo, 0.5f).WhenDone(Count(d));
     },
     30, false, kTo},
    {"local position", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.LocalPositionTo(x, kTo, 0.25f).WhenDone(Count(d));
     },
     15, false, kTo},
    {"world z only",
     kStart,
     Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       // The expected x and y are the start's own bits, including the -0, since this tween may
       // change z alone.
       return t.WorldZTo(x, -2.5f, 0.5f).WhenDone(Count(d));
     },
     30,
     false,
     {1.3f, -0.f, -2.5f}},
    {"local scale to zero",
     kStart,
     {1.5f, 1.5f, 1},
     [](TweenRunner& t, Transform& x, int* d) {
       // InBack goes below 0 first, which makes the scale grow past 1.5 before it shrinks; the end
       // must be zero all the same.
       return t.LocalScaleTo(x, Vector3::Zero(), 0.5f).Curve(Easing::InBack).WhenDone(Count(d));
     },
     30,
     true,
     Vector3::Zero()},
    {"position by offset",
     {1, 2, 3},
     Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       // The target is added to the start: (1, 2, 3) + (0.5, -1, 0) = (1.5, 1, 3).
       return t.PositionTo(x, {0.5f, -1, 0}, 0.5f).ByOffset().WhenDone(Count(d));
     },
     30,
     false,
     {1.5f, 1, 3}},
    {"punch of position ends exactly on its start", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PunchLocalPosition(x, {0.37f, 1.1f, -0.2f}, 0.5f, 10, 1).WhenDone(Count(d));
     },
     30, false, kStart},
    {"punch of scale, snapped, ends exactly on its start",
     kStart,
     {1.25f, -0.f, 0.75f},
     [](TweenRunner& t, Transform& x, int* d) {
       // Snapping would turn 1.25 into 1, so the value left at the end must be the untouched start
       // and not a snapped one.
       return t.PunchLocalScale(x, {2, 2, 0}, 0.5f, 5, 0.5f)
           .SnapToWholeNumbers()
           .WhenDone(Count(d));
     },
     30,
     true,
     {1.25f, -0.f, 0.75f}},
    {"punch with an overshooting curve", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PunchLocalPosition(x, {1, 1, 1}, 0.5f, 3, 0.7f)
           .Curve(Easing::OutElastic)
           .WhenDone(Count(d));
     },
     30, false, kStart},
    {"yoyo loop of 2 ends at its start", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       // Two plays of 15 frames; the second runs backwards, so an even count ends on the start and
       // an odd one on kTo.
       return t.PositionTo(x, kTo, 0.25f).Loop(2, LoopMode::Yoyo).WhenDone(Count(d));
     },
     30, false, kStart},
    {"yoyo loop of 3 ends at its end", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PositionTo(x, kTo, 0.25f).Loop(3, LoopMode::Yoyo).WhenDone(Count(d));
     },
     45, false, kTo},
    {"restart loop of 3 ends at its end", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PositionTo(x, kTo, 0.25f).Loop(3, LoopMode::Restart).WhenDone(Count(d));
     },
     45, false, kTo},
    {"linear path arrives at its last point at its duration",
     kStart,
     Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.AlongPath(x, {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {-1.1f, 0.3f, -0.f}}, 1.f)
           .WhenDone(Count(d));
     },
     60,
     false,
     {-1.1f, 0.3f, -0.f}},
    {"Catmull-Rom path arrives at its last point",
     kStart,
     Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t
           .AlongPath(x, {{0, 0, 0}, {2, 3, 0}, {4, 0, 2}, {6.5f, 1.5f, 0}}, 0.5f,
                      PathShape::CatmullRom)
           .Curve(Easing::Linear)
           .WhenDone(Count(d));
     },
     30,
     false,
     {6.5f, 1.5f, 0}},
    {"path by offset arrives at its last point from the start",
     {1, 1, 1},
     Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       // Path points count from the start here: (1, 1, 1) + (3, 2, 0) = (4, 3, 1).
       return t.AlongPath(x, {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}}, 0.5f).ByOffset().WhenDone(Count(d));
     },
     30,
     false,
     {4, 3, 1}},
    {"delay, then the move", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PositionTo(x, kTo, 0.5f).StartAfter(0.25f).WhenDone(Count(d));
     },
     45, false, kTo},
    {"overshooting curve still ends on the end", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       return t.PositionTo(x, kTo, 0.5f).Curve(Easing::OutBack).WhenDone(Count(d));
     },
     30, false, kTo},
    {"zero duration completes on its first frame", kStart, Vector3::One(),
     [](TweenRunner& t, Transform& x, int* d) {
       // The call itself completes nothing: with zero steps taken the handle is still alive, and
       // the first frame writes the end.
       return t.PositionTo(x, kTo, 0).WhenDone(Count(d));
     },
     1, false, kTo},
};

class TweenEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TweenEnd, CompletesOnItsFrameExactlyOnItsEndValueAndCallsItsCompletionOnce) {
  const EndCase& c = GetParam();
  World world;
  Transform& transform = world.Create("mover").transform();
  // The object has no parent, so this is its world position too, which read() returns for the
  // position rows.
  transform.SetLocalPosition(c.startPosition);
  transform.SetLocalScale(c.startScale);
  auto read = [&] { return c.readsScale ? transform.LocalScale() : transform.Position(); };
  int done = 0;
  const TweenHandle handle = c.start(world.engine().tweens(), transform, &done);

  world.Step(c.completesOnFrame - 1);
  EXPECT_TRUE(handle.IsAlive()) << "still running on the frame before";
  EXPECT_EQ(done, 0);

  world.Step();
  EXPECT_TRUE(SameBits(read(), c.expected)) << Show(read()) << " instead of " << Show(c.expected);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(handle.IsAlive());

  world.Step(40);
  EXPECT_TRUE(SameBits(read(), c.expected)) << "nothing moves it afterwards";
  EXPECT_EQ(done, 1);
  EXPECT_EQ(world.engine().tweens().LiveCount(), 0u);
  EXPECT_TRUE(world.log().Errors().empty());
}

// gtest allows only letters, digits and underscores in a parameter's name, so other characters are
// dropped and the next kept one is capitalised: "yoyo loop of 2" becomes YoyoLoopOf2. Names must
// stay unique after this, or registration fails.
std::string CaseName(const testing::TestParamInfo<EndCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.name; *p; ++p) {
    // The cast is needed because a negative char is undefined behaviour for these functions.
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TweenEnd, testing::ValuesIn(kEndCases), CaseName);

}  // namespace
