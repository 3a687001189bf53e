/*
 * Checks the camera's conversions between world, screen and viewport, the choice of the main
 * camera, the refusal of unusable lens values and the fields read from a file. Expected positions
 * are derived from the geometry of the lens: half the visible height at a depth is that depth
 * times the tangent of half the field of view. Screen points have their origin at the bottom left,
 * and their third number is the depth along the view, not a pixel. The screen size is global
 * state, so the fixture resets it around each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/World.h"

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;
using testing_support::World;

namespace {

// The tangent of half the default 60 degree field of view, about 0.577.
const float kTan30 = std::tan(3.14159265f / 6);

// The tolerance is absolute and applies to pixels and world units alike; callers widen it where an
// offset is scaled up to hundreds of pixels.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraFixture : public ::testing::Test {
 protected:
  // Reset on both sides: one test changes the size to 1080 x 1920, and the others count on 540 x
  // 960.
  CameraFixture() { engine::Screen::Reset(); }
  ~CameraFixture() override { engine::Screen::Reset(); }
  // The default rotation looks along +z. The reference is to a component held by the object in the
  // world, so it is good only while that object lives.
  Camera& MakeCamera(Vector3 position, Quaternion rotation = {}) {
    auto& object = world.Create("camera");
    object.transform().SetPositionAndRotation(position, rotation);
    return *object.AddComponent<Camera>();
  }
  World world;
};

// The default lens on the default 540 x 960 screen, from z = -10 looking at the z = 0 plane:
// the vertical half-angle is 30 degrees, so the top edge is 10 x tan 30 above the centre.
TEST_F(CameraFixture, WorldPointsLandWhereThePerspectivePutsThem) {
  const Camera& camera = MakeCamera({0, 0, -10});
  // About 5.77 units up and, with an aspect of 0.5625, about 3.25 to the side.
  const float top = 10 * kTan30;                   // world units from centre to top edge at depth 10
  const float side = top * 540.0f / 960.0f;        // and to the side edge
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 screen;
  };
  // The fifth point is 20 deep, where half the visible height is about 11.55. Its height of 5.77
  // is half of that, so it lands halfway from the centre to the top: 480 + 240 = 720.
  const std::vector<Case> cases = {
      {"the centre of the view is the centre of the screen", {0, 0, 0}, {270, 480, 10}},
      {"depth d, height d tan 30 is the top edge", {0, top, 0}, {270, 960, 10}},
      {"and as far down is the bottom edge", {0, -top, 0}, {270, 0, 10}},
      {"the side follows the aspect", {-side, 0, 0}, {0, 480, 10}},
      {"twice as deep, the same offset is half as far out", {0, top, 10}, {270, 720, 20}},
      {"behind the camera the depth is negative", {0, 0, -20}, {270, 480, -10}},
  };
  for (const Case& c : cases) ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, c.what, 1e-2f);

  EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f);
  // 960 pixels cover about 11.55 units at depth 10, which is some 83 pixels per unit.
  EXPECT_NEAR(camera.PixelsPerUnitAt(10), 960 / (2 * 10 * kTan30), 1e-3f);
  ExpectNear(camera.WorldToViewportPoint({0, top, 0}), {0.5f, 1, 10}, "viewport top centre");
}

TEST_F(CameraFixture, ConversionsRoundTripForAMovedAndTurnedCamera) {
  // Turned a quarter about y, the camera looks along +x; its right is then -z.
  const Camera& camera = MakeCamera({1, 2, -5}, Quaternion::Euler(0, 90, 0));
  ExpectNear(camera.WorldToScreenPoint({6, 2, -5}), {270, 480, 5}, "five units ahead is the centre");
  // At half the depth a unit covers twice as many pixels, about 166, so the point one unit to the
  // right lands near x = 436.
  const float perUnit = camera.PixelsPerUnitAt(5);
  ExpectNear(camera.WorldToScreenPoint({6, 2, -6}), {270 + perUnit, 480, 5}, "one unit to its right", 1e-2f);

  // All of these lie ahead of the camera at x = 1, at depths 5, 3, 8 and 0.5. A point at depth 0
  // has no finite projection and could not make the trip back.
  const std::vector<Vector3> points = {{6, 2, -5}, {4, 3.5f, -7}, {9, -1, 0.5f}, {1.5f, 2, -5}};
  for (const Vector3& p : points) {
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, "world -> screen -> world");
    ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p, "world -> viewport -> world");
  }
  // In between this is (0.25, 0.75, 3): the depth passes through unchanged.
  ExpectNear(camera.ViewportToScreenPoint(camera.ScreenToViewportPoint({135, 720, 3})), {135, 720, 3},
             "screen -> viewport -> screen");
}

TEST_F(CameraFixture, ConversionsFollowTheScreenSizeAndTheFieldOfView) {
  Camera& camera = MakeCamera({0, 0, -10});
  // The camera exists before the resize, so the new centre shows that it reads the screen size at
  // each conversion and not once at creation.
  ASSERT_TRUE(engine::Screen::SetSize(1080, 1920));
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, "centre of a larger screen");
  ASSERT_TRUE(camera.SetFieldOfView(90));
  // Half of 90 degrees is 45, whose tangent is 1, so at depth 10 the top edge is 10 units up.
  ExpectNear(camera.WorldToScreenPoint({0, 10, 0}), {540, 1920, 10}, "a 90 degree lens reaches 45 degrees up", 1e-2f);
}

TEST(CameraMain, PicksTheTaggedCameraElseTheFirstThatCanDraw) {
  // The steps build on one another: each expectation depends on which cameras the lines above have
  // added, disabled or deactivated.
  World world;
  EXPECT_EQ(Camera::Main(), nullptr) << "no camera";
  auto& first = *world.Create("first").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &first) << "an untagged camera when it is the only one";
  auto& tagged = world.Create("tagged");
  tagged.SetTag("MainCamera");
  auto& main = *tagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &main) << "the tagged camera wins over an earlier untagged one";
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first) << "a disabled camera does not draw";
  // Enabled again first, so that the inactive object is the sole reason for passing over this
  // camera.
  main.SetEnabled(true);
  tagged.SetActive(false);
  EXPECT_EQ(Camera::Main(), &first) << "nor does one on an inactive object";
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::Main(world.scene()), nullptr);
}

TEST_F(CameraFixture, RefusesALensOrPlanesThatCannotProject) {
  Camera& camera = MakeCamera({});
  // NaN is in the list because every ordering comparison with it is false, so a check that only
  // asks whether the angle is too small or too large would let it through.
  for (const float bad : {0.0f, 180.0f, -10.0f, NAN}) EXPECT_FALSE(camera.SetFieldOfView(bad)) << bad;
  // A refused value leaves the old one in place, here the default of 60.
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 60);
  EXPECT_FALSE(camera.SetClipPlanes(0, 10)) << "near must be in front of the camera";
  EXPECT_FALSE(camera.SetClipPlanes(5, 5)) << "far must be past near";
  EXPECT_FALSE(camera.SetClipPlanes(1, INFINITY));
  EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(camera.FarClipPlane(), 1000);
  const auto errors = world.log().Errors();
  // One error for each refusal: four angles, then three pairs of planes. Index 4 is therefore the
  // first pair, 0 and 10.
  ASSERT_EQ(errors.size(), 7u);
  EXPECT_NE(errors[0].find("between 0 and 180 degrees, got 0"), std::string::npos) << errors[0];
  EXPECT_NE(errors[4].find("near 0.000000 and far 10.000000"), std::string::npos) << errors[4];
}

TEST(CameraRegistration, FileFieldsReachTheCamera) {
  engine::ComponentRegistry registry;
  engine::RegisterPlatformComponents(registry);
  World world;
  engine::ObjectTreeReader(registry, nullptr)
      .Read(engine::ParseJsonText(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -7],
        "components": [{"type": "Camera", "fieldOfView": 50, "clipPlanes": [0.5, 200], "backgroundColor": "#102030"}]}]})"),
            engine::ObjectTreeReader::Shape::Scene)
      ->Build(world.scene());
  const Camera* camera = Camera::Main();
  // An ASSERT, since everything below dereferences the pointer.
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject().Name(), "Main Camera");
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 50);
  // The file gives both planes as one list, near first, then far.
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 200);
  // Each pair of hex digits is a byte divided by 255: 0x10 is 16, about 0.063. The alpha is absent
  // and becomes 1.
  EXPECT_EQ(camera->BackgroundColor(), engine::Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
}

}  // namespace
