/*
 * Checks where two scripted movers stand after a set number of frames, against positions worked
 * out by formula. Each table test builds a new world per row, attaches the component, lets the
 * row's setup change its fields, steps the world and then compares position, angle and warning
 * count. Setup has to come before those steps, because the expected values assume its fields held
 * from the first of them. Separate tests cover what a table of end positions can't show: which
 * clock a slide follows, which way an orbiting object faces and when a swing turns back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/helpers/DynamicObstacle.h"
#include "framework/helpers/RotateAround.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "support/World.h"

namespace {

using Core::HelperComponents::DynamicObstacle;
using Core::HelperComponents::RotateAround;
using engine::Vector3;

// Asserted before the comparisons, so a NaN or infinite position ends the test with the row's name
// instead of a run of failed comparisons.
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Frames run at 1/60 s, so frame N ends at game time N / 60.
struct ObstacleCase {
  const char* name;
  // Called once the component is attached but before any frame, and given the transform too, so a
  // row can turn the object itself.
  std::function<void(DynamicObstacle&, engine::Transform&)> setup;
  int frames;
  Vector3 expected;
  // True asks for exactly one warning over the whole run, so a warning repeated each frame fails
  // the row; false asks for none.
  bool warns;
};

TEST(DynamicObstacle, PositionsAtFixedClockValues) {
  using Types = DynamicObstacle::Types;
  // The slide's offset is -5 * sin(3t): about -0.71 at 1 s and 1.40 at 2 s, so the two default
  // rows cover both sides of the start.
  const float t1 = 1, t2 = 2;
  const std::vector<ObstacleCase> cases = {
      {"slide, defaults, at 1 s", [](auto&, auto&) {}, 60, {-5 * std::sin(3 * t1), 0, 0}, false},
      {"slide, defaults, at 2 s", [](auto&, auto&) {}, 120, {-5 * std::sin(3 * t2), 0, 0}, false},
      {"slide, reversed changes nothing", [](auto& o, auto&) { o.reversed = true; }, 60, {-5 * std::sin(3 * t1), 0, 0}, false},
      {"slide along a world axis that is not unit", [](auto& o, auto&) { o.movementAxis = {0, 0, 4}; }, 60,
       {0, 0, -5 * std::sin(3 * t1)}, false},
      {"slide along its own turned x axis",
       [](auto& o, auto& t) {
         // The 90 degree turn about z points the object's own x axis along world y, so the usual
         // offset is expected in y.
         o.movementSpace = engine::Space::Self;
         t.SetRotation(engine::Quaternion::Euler(0, 0, 90));
       },
       60, {0, -5 * std::sin(3 * t1), 0}, false},
      {"slide with a zero axis stays", [](auto& o, auto&) { o.movementAxis = {}; }, 60, {0, 0, 0}, true},
      {"slide with a speed that is not a number stays",
       [](auto& o, auto&) { o.movementSpeed = std::nanf(""); }, 60, {0, 0, 0}, false},
      {"steady orbit, 90 degrees a second, at 1 s",
       [](auto& o, auto&) {
         // The orbit's centre is (0, 5, 0) and the object starts 5 below it, so a quarter turn
         // counter-clockwise ends at (5, 5, 0).
         o.movementType = Types::Rotation;
         o.rotateSpeed = 90;
       },
       60, {5, 5, 0}, false},
      {"steady orbit reversed",
       [](auto& o, auto&) {
         o.movementType = Types::Rotation;
         o.rotateSpeed = 90;
         // Unlike a slide, an orbit heeds this flag: the quarter turn runs clockwise and only x
         // changes sign.
         o.reversed = true;
       },
       60, {-5, 5, 0}, false},
      {"swing, 60 wide at 2 radians a second, at 1 s",
       [](auto& o, auto&) {
         // The angle is half the width times sin(speed * t): 30 * sin(2) = 27.3 degrees, which
         // puts the object near (2.29, 0.56, 0).
         o.movementType = Types::Rotation;
         o.pingPong = true;
         o.rotateAngle = 60;
         o.rotateSpeed = 2;
       },
       60, {5 * std::sin(30 * std::sin(2.f) * 3.1415927f / 180), 5 - 5 * std::cos(30 * std::sin(2.f) * 3.1415927f / 180), 0},
       false},
      {"swing seeded outside its width starts at its middle",
       [](auto& o, auto&) {
         o.movementType = Types::Rotation;
         o.pingPong = true;
         o.angle = 40;
         // At speed 0 only the seeded 40 could displace the object, so ending at the start shows
         // that the seed was dropped.
         o.rotateSpeed = 0;
       },
       60, {0, 0, 0}, true},
      {"swing of zero width stays at the start",
       [](auto& o, auto&) {
         o.movementType = Types::Rotation;
         o.pingPong = true;
         o.rotateAngle = 0;
       },
       60, {0, 0, 0}, true},
  };
  for (const ObstacleCase& c : cases) {
    // A new world per row starts with an empty log and game time 0, which both the warning count
    // and the sine values rely on.
    testing_support::World world;
    engine::GameObject& object = world.Create("Obstacle");
    auto* obstacle = object.AddComponent<DynamicObstacle>();
    c.setup(*obstacle, object.transform());
    world.Step(c.frames);
    const Vector3 p = object.transform().Position();
    ASSERT_TRUE(IsFinite(p)) << c.name;
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << c.name;
    EXPECT_EQ(world.log().Warnings().size(), c.warns ? 1u : 0u) << c.name;
  }
}

// The object appears after 60 frames and slides for 30. Phase taken from game time gives x = 1 - 5
// * sin(4.5) = 5.89; phase counted from its own creation would give 1 - 5 * sin(1.5) = -3.99.
TEST(DynamicObstacle, ASlidesPhaseFollowsTheGameClockNotItsStart) {
  testing_support::World world;
  world.Step(60);
  engine::GameObject& object = world.Create("Late");
  object.transform().SetPosition({1, 2, 0});
  object.AddComponent<DynamicObstacle>();
  world.Step(30);  // game time 1.5 s
  EXPECT_NEAR(object.transform().Position().x, 1 - 5 * std::sin(3 * 1.5f), 1e-3f);
}

TEST(DynamicObstacle, LookingAtTheOrbitKeepsTheUpAxisOnTheCentre) {
  testing_support::World world;
  engine::GameObject& object = world.Create("Satellite");
  auto* obstacle = object.AddComponent<DynamicObstacle>();
  obstacle->movementType = DynamicObstacle::Types::Rotation;
  obstacle->rotateSpeed = 45;
  obstacle->lookAtOrbit = true;
  // 40 frames at 45 degrees a second make 30 degrees, an angle at which neither x nor y of the
  // direction to the centre is 0.
  world.Step(40);
  const Vector3 towards = (Vector3(0, 5, 0) - object.transform().Position()).Normalized();
  const Vector3 up = object.transform().Up();
  EXPECT_NEAR(Vector3::Dot(up, towards), 1, 1e-4f);
}

struct TurnCase {
  const char* name;
  std::function<void(RotateAround&, engine::GameObject& self, testing_support::World&)> setup;
  int frames;
  Vector3 position;
  float zDegrees;     // the object's turn about z afterwards (spin cases)
  // NAN selects the spin check on zDegrees; a number selects the swing check, and zDegrees is then
  // ignored.
  float swingAngle;   // the swing's angle afterwards (limit cases), or NAN
  bool warns;
};

TEST(RotateAround, PositionsAndAnglesAtFixedClockValues) {
  const float none = std::nanf("");
  const std::vector<TurnCase> cases = {
      {"spins about its own position", [](auto& r, auto&, auto&) { r.speed = 90; }, 60, {0, 0, 0}, 90, none, false},
      {"spins about a pivot",
       [](auto& r, auto&, auto& w) {
         // Seen from the pivot the object starts at (-1, 0); a quarter turn counter-clockwise
         // takes that to (0, -1), which is (1, -1) in the world.
         r.speed = 90;
         engine::GameObject& pivot = w.Create("Pivot");
         pivot.transform().SetPosition({1, 0, 0});
         r.pivot = &pivot;
       },
       60, {1, -1, 0}, 90, none, false},
      {"speed 0 never moves",
       [](auto& r, auto&, auto& w) {
         r.speed = 0;
         r.pivot = &w.Create("Pivot");
       },
       60, {0, 0, 0}, 0, none, false},
      {"speed 0 with limits never moves",
       [](auto& r, auto&, auto&) {
         r.speed = 0;
         r.useLimits = true;
       },
       60, {0, 0, 0}, 0, none, false},
      {"a zero axis turns nothing", [](auto& r, auto&, auto&) { r.axis = {}; }, 60, {0, 0, 0}, 0, none, true},
      {"a destroyed pivot: about its own position",
       [](auto& r, auto& self, auto& w) {
         r.speed = 90;
         engine::GameObject& pivot = w.Create("Pivot");
         pivot.transform().SetPosition({1, 0, 0});
         r.pivot = &pivot;
         self.transform().SetPosition({0, 0, 0});
         // This frame still turns about the pivot: 1.5 degrees moves the object to (1 - cos 1.5,
         // -sin 1.5) = (0.000343, -0.026177). The row's 59 frames then add 88.5 degrees on the
         // spot, for 90 in all.
         w.Step(1);
         w.scene().DestroyImmediate(pivot);
       },
       59, {0.000343f, -0.026177f, 0}, 90, none, true},
      {"on the fixed step",
       [](auto& r, auto&, auto&) {
         r.speed = 90;
         r.SetUpdateMethod(Core::Enums::UpdateMethod::FixedStep);
       },
       60, {0, 0, 0}, 90, none, false},
      {"after the frame",
       [](auto& r, auto&, auto&) {
         r.speed = 90;
         r.SetUpdateMethod(Core::Enums::UpdateMethod::AfterFrame);
       },
       60, {0, 0, 0}, 90, none, false},
      {"swings from 30 to 180 in 1.5 s",
       [](auto& r, auto&, auto&) { r.useLimits = true; }, 90, {0, 0, 0}, 0, 180, false},
      {"a lower limit below 0 is clamped to 0",
       [](auto& r, auto&, auto&) {
         r.useLimits = true;
         // Starting from the clamped 0, half a second at 60 degrees a second reaches 30; starting
         // from -20 it would reach only 10.
         r.limits = {-20, 90};
         r.speed = 60;
       },
       30, {0, 0, 0}, 0, 30, false},
  };
  for (const TurnCase& c : cases) {
    testing_support::World world;
    engine::GameObject& object = world.Create("Spinner");
    auto* spinner = object.AddComponent<RotateAround>();
    c.setup(*spinner, object, world);
    world.Step(c.frames);
    const engine::Transform& t = object.transform();
    ASSERT_TRUE(IsFinite(t.Position())) << c.name;
    EXPECT_NEAR(t.Position().x, c.position.x, 2e-3f) << c.name;
    EXPECT_NEAR(t.Position().y, c.position.y, 2e-3f) << c.name;
    if (std::isnan(c.swingAngle)) {
      EXPECT_NEAR(t.EulerAngles().z, c.zDegrees, 1e-2f) << c.name;
    } else {
      EXPECT_NEAR(spinner->CurrentAngle(), c.swingAngle, 1e-3f) << c.name;
      // Swings are checked about the up axis, unlike the spin rows, which read the turn about z.
      const engine::Quaternion expected = engine::Quaternion::AngleAxis(c.swingAngle, Vector3::Up());
      EXPECT_LT(engine::Quaternion::Angle(t.Rotation(), expected), 0.01f) << c.name;
    }
    EXPECT_EQ(world.log().Warnings().size(), c.warns ? 1u : 0u) << c.name;
  }
}

// The swing covers 150 degrees at 100 a second, so it should meet 180 at frame 90 and be on its
// way down by frame 100.
TEST(RotateAround, ASwingStopsAtItsUpperLimitExactlyAndTurnsBack) {
  testing_support::World world;
  auto* spinner = world.Create("Door").AddComponent<RotateAround>();
  spinner->useLimits = true;
  std::vector<float> angles;
  for (int frame = 0; frame < 100; ++frame) {
    world.Step();
    angles.push_back(spinner->CurrentAngle());
  }
  EXPECT_FLOAT_EQ(*std::max_element(angles.begin(), angles.end()), 180);
  // Looks for 180 itself, without tolerance: a swing that passed the limit or turned just short of
  // it would not be found.
  const auto top = std::find(angles.begin(), angles.end(), 180.f);
  ASSERT_NE(top, angles.end());
  // Entry i is the angle after frame i + 1, hence the + 1. The tolerance is one and a half frames,
  // since summed float steps may arrive a frame early or late.
  EXPECT_NEAR(static_cast<float>(top - angles.begin() + 1) / 60, 1.5f, 1.5f / 60) << "30 to 180 at 100 a second";
  EXPECT_LT(angles.back(), 180);
  EXPECT_FALSE(spinner->Increasing());
}

}  // namespace
