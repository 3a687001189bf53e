/*
 * Checks what the tween runner does with arguments it cannot use: each test builds a World, starts
 * tweens on a mover and steps frames. The first walks a table of bad calls, expects one logged
 * error per case, then follows the handle to the frame where the tween should end. The second
 * sends start options to a tween already under way. The frame counts rest on 60 steps to a second
 * of play, so 0.5 s ends on frame 30.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Transform;
using engine::TweenHandle;
using engine::TweenRunner;
using engine::Vector3;
using testing_support::World;

namespace {

// Each bad input is refused with an error naming what was wrong; the tween (if it starts)
// keeps what it had, and still ends where and when it then should.
TEST(TweenMisuse, BadInputIsReportedByNameAndTheTweenKeepsItsSetting) {
  struct Case {
    const char* name;
    std::function<TweenHandle(TweenRunner&, Transform&)> start;
    const char* errorMentions;
    bool starts;
    int completesOnFrame;  // when it starts
  };
  const Case cases[] = {
      {"path without points",
       [](TweenRunner& t, Transform& x) { return t.AlongPath(x, std::vector<Vector3>{}, 1); },
       "at least one point", false, 0},
      {"loop count of 0",
       [](TweenRunner& t, Transform& x) {
         return t.PositionTo(x, {1, 0, 0}, 0.5f).Loop(0);
       },
       "loop count", true, 30},
      {"loop count of -3",
       [](TweenRunner& t, Transform& x) {
         // The good Loop(2) comes first so that the case can tell keeping the last setting from
         // falling back to a single play: two plays of 30 frames end on frame 60, one would end on
         // frame 30.
         return t.PositionTo(x, {1, 0, 0}, 0.5f).Loop(2).Loop(-3);
       },
       "not -3", true, 60},
      {"negative duration",
       [](TweenRunner& t, Transform& x) {
         return t.PositionTo(x, {1, 0, 0}, -2);
       },
       "duration", true, 1},
      {"duration that is not a number",
       [](TweenRunner& t, Transform& x) {
         return t.PositionTo(x, {1, 0, 0}, NAN);
       },
       "duration", true, 1},
      {"negative delay",
       [](TweenRunner& t, Transform& x) {
         // The earlier 0.5 s delay must survive the refusal: 30 frames of waiting and 30 of moving
         // give frame 60.
         return t.PositionTo(x, {1, 0, 0}, 0.5f).StartAfter(0.5f).StartAfter(-1);
       },
       "delay", true, 60},
      {"vibrato of 0",
       [](TweenRunner& t, Transform& x) {
         return t.PunchLocalPosition(x, {1, 0, 0}, 0.5f, 0);
       },
       "vibrato", true, 30},
      {"elasticity above 1",
       [](TweenRunner& t, Transform& x) {
         return t.PunchLocalScale(x, {1, 0, 0}, 0.5f, 3, 2);
       },
       "elasticity", true, 30},
      {"look-ahead of 0",
       [](TweenRunner& t, Transform& x) {
         return t.AlongPath(x, {{0, 0, 0}, {1, 0, 0}}, 0.5f).FaceAhead(0);
       },
       "looks ahead", true, 30},
      {"float tween without a setter",
       [](TweenRunner& t, Transform& x) {
         return t.FloatTo(
             x.gameObject(), [] { return 0.f; }, nullptr, 1, 1);
       },
       "getter and a setter", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Transform& transform = world.Create("mover").transform();
    const TweenHandle handle = c.start(world.engine().tweens(), transform);
    const auto errors = world.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.errorMentions), std::string::npos) << errors[0];
    EXPECT_EQ(handle.IsAlive(), c.starts);
    if (!c.starts) continue;
    // Stepping to one frame short of the end and then once more pins the exact frame: 29 steps
    // leave a 30-frame tween alive, the next ends it. A tween due on frame 1 has no earlier step
    // to check.
    if (c.completesOnFrame > 1) {
      world.Step(c.completesOnFrame - 1);
      EXPECT_TRUE(handle.IsAlive());
    }
    world.Step();
    EXPECT_FALSE(handle.IsAlive());
  }
}

TEST(TweenMisuse, OptionsThatShapeTheStartAreRefusedOnceTheTweenHasBegun) {
  World world;
  Transform& transform = world.Create().transform();
  auto handle = world.engine().tweens().PositionTo(transform, {1, 0, 0}, 1);
  world.Step(2);
  handle.StartAfter(1);
  handle.ByOffset();
  ASSERT_EQ(world.log().Errors().size(), 2u);
  EXPECT_NE(world.log().Errors()[0].find("after it had begun"), std::string::npos);
  // With the 2 steps above this makes 60, the full 1 s, so a delay accepted late would leave the
  // mover short of its end.
  world.Step(58);
  EXPECT_EQ(transform.Position(), Vector3(1, 0, 0)) << "neither took effect";
}

}  // namespace
