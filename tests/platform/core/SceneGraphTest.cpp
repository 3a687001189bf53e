/*
 * Exercises the object tree: how transforms combine along the parent chain, how the active state
 * passes down it, and how component searches walk it. Each case that needs objects builds a small
 * tree in its own World and compares results with values worked out by hand. The hierarchy cases
 * also watch a Recorder's journal, because a change of parent or of an ancestor's active state
 * must reach the component hooks within the same call. The quaternion cases need no world and
 * check conversions to and from Euler angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "support/Recorder.h"
#include "support/VectorExpect.h"
#include "support/World.h"

using engine::Quaternion;
using engine::Vector3;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::World;

namespace {

using testing_support::ExpectNear;

// The id tells which component a search returned, so whole result lists can be compared as
// strings.
struct Marker : engine::Component {
  explicit Marker(std::string id = "") : id(std::move(id)) {}
  std::string id;
};
// A derived type with nothing of its own: a search for Marker must find it too, while a search for
// OtherMarker must pass over plain Markers.
struct OtherMarker : Marker {
  using Marker::Marker;
};

TEST(Transform, WorldAndLocalFollowTheParentChain) {
  World world;
  auto& parent = world.Create("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = world.Create("child", &parent);
  ExpectNear(child.transform().Position(), {10, 0, 0}, "a new child sits at its parent's origin");
  // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to
  // (0,2,0), and the parent's position brings it to (10,2,0).
  child.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child.transform().Position(), {10, 2, 0}, "rotated by 90 about z and scaled by 2");
  ExpectNear(parent.transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0}, "and back");
  // The inverse path: the origin less the parent's position is (-10,0,0), turned back by 90
  // degrees it is (0,10,0), and halved for the scale it is (0,5,0).
  child.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().LocalPosition(), {0, 5, 0}, "world placement sets local values");
  // The child's own rotation was not set, so these 90 degrees come from the parent.
  EXPECT_NEAR(child.transform().EulerAngles().z, 90, 1e-3f);
  ExpectNear(child.transform().LossyScale(), {2, 2, 2}, "scale multiplies down the chain");
}

TEST(Transform, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  World world;
  auto& a = world.Create("a");
  a.transform().SetPosition({5, 5, 0});
  auto& b = world.Create("b");
  b.transform().SetPosition({1, 2, 3});
  // The parent is neither turned nor scaled, so the new local position is a plain difference:
  // (1,2,3) less (5,5,0) gives (-4,-3,3).
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().Position(), {1, 2, 3}, "world position stays");
  ExpectNear(b.transform().LocalPosition(), {-4, -3, 3}, "");
  // With false the local values stay and the world position changes. Without a parent the two are
  // the same, so the object jumps to (-4,-3,3).
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().Position(), {-4, -3, 3}, "local values kept instead");
  a.transform().SetParent(&b.transform());
  // a already hangs under b here, so this call would close a loop. It leaves b without a parent
  // and logs one error.
  b.transform().SetParent(&a.transform());
  EXPECT_EQ(b.transform().Parent(), nullptr) << "a cycle is refused";
  EXPECT_EQ(world.log().Errors().size(), 1u);
}

TEST(Transform, RotateAroundMovesAndTurns) {
  World world;
  auto& o = world.Create();
  o.transform().SetPosition({2, 0, 0});
  // The object sits at offset (1,0,0) from the pivot; the quarter turn makes that (0,1,0), and
  // adding the pivot gives (1,1,0). Its own rotation turns by the same angle.
  o.transform().RotateAround({1, 0, 0}, {0, 0, 1}, 90);
  ExpectNear(o.transform().Position(), {1, 1, 0}, "quarter turn about (1,0)");
  EXPECT_NEAR(o.transform().EulerAngles().z, 90, 1e-3f);
  ExpectNear(o.transform().TransformDirection({1, 0, 0}), {0, 1, 0}, "");
}

TEST(Transform, QuaternionEulerRoundTrips) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 45}, {30, 0, 0}, {0, 60, 0}, {10, 20, 30}, {300, 200, 100}};
  for (Vector3 e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Compares rotations rather than angles, since different Euler triples can describe the same
    // turn, and (300,200,100) need not come back as the same numbers.
    EXPECT_LT(Quaternion::Angle(q, back), 0.1f) << e.x << "," << e.y << "," << e.z;
  }
}

// The 2D physics reads a body's turn through ZDegrees: it must give exactly EulerAngles().z, or
// a body would land a hair elsewhere than before. Turns about z alone, tilted ones, negative and
// past a full turn, and the two near the pole where z is folded into y.
TEST(Transform, ZDegreesIsExactlyTheEulerZ) {
  const Vector3 cases[] = {{0, 0, 0},     {0, 0, 45},     {0, 0, -170},  {0, 0, 359.9f}, {0, 0, 725},
                           {10, 20, 30},  {-35, 80, 200}, {89.99f, 0, 40}, {-90, 10, 20}, {0, 180, 90},
                           {179, -45, 1e-3f}};
  for (Vector3 e : cases) {
    // The third quaternion is not of unit length, so the two functions must also agree on input
    // that is not normalized.
    for (const Quaternion& q : {Quaternion::Euler(e), Quaternion::Euler(e).Normalized(), Quaternion{0.1f, -0.2f, 0.7f, e.z}}) {
      EXPECT_EQ(q.ZDegrees(), q.EulerAngles().z) << e.x << "," << e.y << "," << e.z;
    }
  }
}

TEST(Hierarchy, ActiveInHierarchyFollowsAncestors) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  auto& root = world.Create("root");
  auto& child = world.Create("child", &root);
  root.SetActive(false);
  // The object's own flag is untouched by the ancestor; only the combined state is false.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  auto& moved = world.Create("moved");
  moved.AddComponent<Recorder>(journal, "m");
  // The component was enabled while its object was a root. The inactive ancestor is two levels up,
  // so the whole chain has to be looked at, not just the direct parent.
  moved.transform().SetParent(&child.transform());
  EXPECT_FALSE(moved.ActiveInHierarchy());
  EXPECT_EQ(journal.back(), "m.disable@0") << "moving under an inactive parent disables";
  root.SetActive(true);
  EXPECT_TRUE(moved.ActiveInHierarchy());
  EXPECT_EQ(journal.back(), "m.enable@0");
}

TEST(Hierarchy, ComponentSearchesOnChildrenAncestorsAndScene) {
  World world;
  auto& root = world.Create("root");
  auto& a = world.Create("a", &root);
  auto& a1 = world.Create("a1", &a);
  auto& b = world.Create("b", &root);
  a1.AddComponent<Marker>("a1");
  b.AddComponent<Marker>("b");
  a.AddComponent<OtherMarker>("a");
  // Added last on purpose: among the active markers, creation order gives b, root, while a walk
  // down the tree gives root, b. The expectations below can therefore tell the two orders apart.
  root.AddComponent<Marker>("root");

  auto ids = [](const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (auto* m : found) out.push_back(m->id);
    return out;
  };
  EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>()), (std::vector<std::string>{"root", "a", "a1", "b"}))
      << "depth first, in child order, self first";
  // The marker on a1 itself is a plain Marker and does not match, so the search climbs to a.
  EXPECT_EQ(a1.GetComponentInParent<OtherMarker>()->id, "a");
  EXPECT_EQ(a1.GetComponentInParent<Marker>()->id, "a1") << "self before ancestors";

  // Takes a1 out of the active results as well, although its own flag stays set.
  a.SetActive(false);
  EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>()), (std::vector<std::string>{"root", "b"}));
  EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>(true)), (std::vector<std::string>{"root", "a", "a1", "b"}));
  EXPECT_EQ(ids(world.scene().FindComponents<Marker>()), (std::vector<std::string>{"b", "root"}))
      << "whole scene: active only, in creation order";
  // The one OtherMarker is on the inactive a, so nothing is found.
  EXPECT_EQ(world.scene().FindComponent<OtherMarker>(), nullptr);
}

TEST(Hierarchy, AddingAComponentAtRunTimeRunsItsCreationHookAtOnce) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  world.Step(5);
  world.Create("late").AddComponent<Recorder>(journal, "late");
  EXPECT_EQ(journal, (Journal{"late.create@5", "late.enable@5"}));
}

}  // namespace
