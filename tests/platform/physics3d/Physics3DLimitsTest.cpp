/*
 * Holds 3D physics to its numeric limits from two sides. Scene text goes through FileScene, which
 * parses it, builds it into a world and turns a LoadError into a string, so a test can check a
 * refusal or go on to step the world it built. Values passed straight to a running body take the
 * other way in: there a bad number must leave one logged error and an undisturbed fall.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Scene.h"
#include "platform/physics3d/Physics3DScene.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "platform/registry/PlatformComponents.h"

namespace physics3d_test {
namespace {

using engine::Rigidbody3D;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A floor and one object built from `object`, the text of one scene object.
struct FileScene {
  // The component types must be registered before ErrorOf reads any text that names them.
  FileScene() { engine::RegisterPlatformComponents(registry); }
  // The text is pasted between the brackets of the objects array, so it may also hold several
  // objects separated by commas. Only a LoadError becomes the result; another exception escapes
  // and fails the test.
  std::string ErrorOf(const std::string& object) {
    try {
      engine::ObjectTreeReader(registry, nullptr)
          .Read(engine::ParseJsonText(R"({"objects": [)" + object + "]}"), engine::ObjectTreeReader::Shape::Scene)
          ->Build(world.scene());
    } catch (const engine::LoadError& error) {
      return error.what();
    }
    // Starts with a parenthesis, so it can't be mistaken for a message that opens with a pointer
    // such as /objects/0.
    return "(no error)";
  }
  // Declared ahead of the world, so it is constructed first and destroyed last.
  engine::ComponentRegistry registry;
  testing_support::World world;
};

// Each of these loaded before and broke the simulation: the heavy body's pose became not a
// number, the fast one was dropped from the simulation and hung in the air, the huge shapes
// overflowed the bounds of everything near them.
TEST(Physics3DLimits, FileValuesTheSimulationCannotRunAreRefusedAtTheirPointer) {
  struct Case {
    const char* components;
    // Path to the offending value, down to the array element: velocity/1 is the -1e15 in [0,
    // -1e15, 0].
    const char* pointer;
  };
  const Case cases[] = {
      {R"({"type": "Rigidbody3D", "mass": 3e38})", "/objects/0/components/0/mass"},
      {R"({"type": "Rigidbody3D", "velocity": [0, -1e15, 0]})", "/objects/0/components/0/velocity/1"},
      {R"({"type": "Rigidbody3D", "angularVelocity": [1e30, 0, 0]})", "/objects/0/components/0/angularVelocity/0"},
      {R"({"type": "Rigidbody3D", "drag": 2})", "/objects/0/components/0/drag"},
      {R"({"type": "SphereCollider3D", "radius": 3e38})", "/objects/0/components/0/radius"},
      {R"({"type": "SphereCollider3D", "center": [0, 0, 3e38]})", "/objects/0/components/0/center/2"},
      {R"({"type": "SphereCollider3D", "material": {"bounciness": 40, "friction": 0}})",
       "/objects/0/components/0/material/bounciness"},
      {R"({"type": "BoxCollider3D", "size": [1, 3e38, 1]})", "/objects/0/components/0/size/1"},
      {R"({"type": "CapsuleCollider3D", "height": 1e30})", "/objects/0/components/0/height"},
      {R"({"type": "HingeJoint3D", "anchor": [1e30, 0, 0]})", "/objects/0/components/0/anchor/0"},
      {R"({"type": "ConeTwistJoint3D", "twistSpan": 1e9})", "/objects/0/components/0/twistSpan"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so the check for no root objects speaks of this case alone.
    FileScene file;
    const std::string error = file.ErrorOf(std::string(R"({"name": "X", "components": [)") + c.components + "]}");
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // limits that follow "from" are left open, so changing a range doesn't break it.
    EXPECT_EQ(error.rfind(std::string(c.pointer) + ": expected a number from ", 0), 0u) << c.components << "\n" << error;
    EXPECT_TRUE(file.world.scene().RootObjects().empty()) << "nothing of a refused file is built: " << c.components;
  }
}

// The ends of the ranges still simulate: a heavy body rests, a fast one flies on.
TEST(Physics3DLimits, TheLargestAcceptedValuesStillSimulate) {
  FileScene file;
  // The floor is 1 thick and centred on the origin, so its top is at 0.5 and a sphere of radius
  // 0.5 rests with its centre at 1. Heavy and Light start exactly there, while Fast flies at 20
  // without gravity, clear of everything.
  ASSERT_EQ(file.ErrorOf(R"({"name": "Floor", "components": [{"type": "BoxCollider3D", "size": [10000, 1, 10000]}]},
      {"name": "Heavy", "position": [0, 1, 0], "components": [{"type": "Rigidbody3D", "mass": 1e6},
         {"type": "SphereCollider3D", "radius": 0.5}]},
      {"name": "Light", "position": [3, 1, 0], "components": [{"type": "Rigidbody3D", "mass": 0.001},
         {"type": "SphereCollider3D", "radius": 0.5}]},
      {"name": "Fast", "position": [0, 20, 0], "components": [{"type": "Rigidbody3D", "velocity": [10000, 0, 0],
         "useGravity": false}, {"type": "SphereCollider3D", "radius": 0.5}]})"),
            "(no error)");
  testing_support::World& world = file.world;
  world.Step(120);
  for (const char* name : {"Heavy", "Light"}) {
    const Vector3 p = world.scene().FindObject(name)->transform().Position();
    // The height check below reads y alone; this one also catches an x or z that stopped being a
    // number.
    EXPECT_TRUE(IsFinite(p)) << name;
    EXPECT_NEAR(p.y, 1, 0.05f) << name << " rests on the floor";
  }
  // 120 steps make two seconds, so one step carries the body about 167 units. The tolerance of 50
  // is smaller than that, so even a single lost step shows.
  EXPECT_NEAR(world.scene().FindObject("Fast")->transform().Position().x, 20000, 50) << "two seconds at 10000 a second";
}

// A velocity, spin or force that is not a number used to reach the body's pose.
TEST(Physics3DLimits, NotANumberVelocitySpinOrForceIsRefusedAndTheBodyFallsOn) {
  struct Case {
    const char* what;
    // Makes one bad call on a body that is already being simulated.
    std::function<void(Rigidbody3D&)> apply;
  };
  const Case cases[] = {
      {"velocity NaN", [](Rigidbody3D& b) { b.SetVelocity({kNaN, 0, 0}); }},
      {"velocity infinite", [](Rigidbody3D& b) { b.SetVelocity({0, -kInfinity, 0}); }},
      {"spin NaN", [](Rigidbody3D& b) { b.SetAngularVelocity({0, kNaN, 0}); }},
      {"force NaN", [](Rigidbody3D& b) { b.AddForce({0, 0, kNaN}); }},
      {"impulse infinite", [](Rigidbody3D& b) { b.AddForce({kInfinity, 0, 0}, engine::ForceMode3D::Impulse); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, and with it a log that holds only the errors of this case.
    testing_support::World world;
    StaticBox(world, "Floor", {0, 0, 0}, {4, 1, 4});
    GameObject& ball = Ball(world, "Ball", {0, 3, 0}, 0.5f);
    world.Step(2);
    c.apply(*ball.GetComponent<Rigidbody3D>());
    // Has to be an ASSERT: the next line indexes the first error, which doesn't exist if the call
    // was accepted silently.
    ASSERT_EQ(world.log().Errors().size(), 1u) << c.what;
    EXPECT_NE(world.log().Errors()[0].find("must be a finite number"), std::string::npos) << world.log().Errors()[0];
    // Four seconds, ample for the drop from 3 to the resting height of 1, where the ball's radius
    // of 0.5 meets the floor's top at 0.5.
    world.Step(240);
    const Vector3 p = ball.transform().Position();
    EXPECT_TRUE(IsFinite(p)) << c.what;
    EXPECT_NEAR(p.y, 1, 0.05f) << c.what << ": fell onto the floor as if nothing had been asked";
    // The ball was dropped straight down, so an offset in x would mean that part of a refused
    // velocity or impulse got through.
    EXPECT_NEAR(p.x, 0, 0.05f) << c.what;
  }
}

}  // namespace
}  // namespace physics3d_test
