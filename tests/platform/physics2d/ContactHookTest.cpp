#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PhysicsScene.h"

namespace {

using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::Vector2;
using physics_test::PhysicsScene;

// Components that override exactly one contact hook each, as the game's are (a pin hears only
// collision entries): each writes "<name>:<hook>" to a shared list.
class HookNote : public engine::Component {
 public:
  HookNote(std::vector<std::string>& notes, std::string name) : notes_(&notes), name_(std::move(name)) {}

 protected:
  void Note(const char* hook) { notes_->push_back(name_ + ":" + hook); }

 private:
  std::vector<std::string>* notes_;
  std::string name_;
};
class TriggerEnterOnly : public HookNote {
 public:
  using HookNote::HookNote;
  void OnTriggerEnter2D(Collider2D&) override { Note("trigger-enter"); }
};
class TriggerExitOnly : public HookNote {
 public:
  using HookNote::HookNote;
  void OnTriggerExit2D(Collider2D&) override { Note("trigger-exit"); }
};
class CollisionEnterOnly : public HookNote {
 public:
  using HookNote::HookNote;
  void OnCollisionEnter2D(Collision2D&) override { Note("collision-enter"); }
};
class CollisionExitOnly : public HookNote {
 public:
  using HookNote::HookNote;
  void OnCollisionExit2D(Collision2D&) override { Note("collision-exit"); }
};

enum class Hook { None, TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

void AddHook(GameObject& object, Hook hook, std::vector<std::string>& notes, const std::string& name) {
  switch (hook) {
    case Hook::TriggerEnter:
      object.AddComponent<TriggerEnterOnly>(notes, name);
      break;
    case Hook::TriggerExit:
      object.AddComponent<TriggerExitOnly>(notes, name);
      break;
    case Hook::CollisionEnter:
      object.AddComponent<CollisionEnterOnly>(notes, name);
      break;
    case Hook::CollisionExit:
      object.AddComponent<CollisionExitOnly>(notes, name);
      break;
    case Hook::None:
      break;
  }
}

std::size_t Count(const std::vector<std::string>& notes, const std::string& note) {
  return static_cast<std::size_t>(std::count(notes.begin(), notes.end(), note));
}

// One ball falls through a trigger gate onto a pin below it and bounces off it to the side. The
// gate, the pin, the ball's root (its body) and the ball's shape object each get a component
// overriding one hook, or none: each hears exactly what it overrides, however the others are
// set up (a contact heard by one side only still reaches that side).
struct ContactKindName {
  Hook hook;
  const char* name;
  bool trigger;
};
constexpr ContactKindName kKinds[] = {{Hook::TriggerEnter, "trigger-enter", true},
                                      {Hook::TriggerExit, "trigger-exit", true},
                                      {Hook::CollisionEnter, "collision-enter", false},
                                      {Hook::CollisionExit, "collision-exit", false}};

struct HookCase {
  const char* name;
  Hook gate, pin, ballBody, ballShape;
};

class ExactHook : public testing::TestWithParam<HookCase> {};

TEST_P(ExactHook, EachSideHearsExactlyTheHookItOverrides) {
  const HookCase c = GetParam();
  PhysicsScene scene;
  std::vector<std::string> notes;
  auto& gate = scene.Trigger({0, 0}, {2, 0.2f}, "gate");
  auto& pin = scene.Pin({0.03f, -1}, 0.05f, 0.5f);
  auto& ball = scene.Ball({0, 1});
  AddHook(gate, c.gate, notes, "gate");
  AddHook(pin, c.pin, notes, "pin");
  AddHook(ball, c.ballBody, notes, "body");
  AddHook(PhysicsScene::ShapeObjectOf(ball), c.ballShape, notes, "shape");
  scene.Run(2);

  // Only the gate's side meets trigger kinds and only the pin's side meets collision kinds; the
  // ball meets both. It goes through the gate once, and bounces off the pin once or a few times.
  const auto expect = [&](const std::string& who, Hook set, bool meetsGate, bool meetsPin) {
    for (const ContactKindName& kind : kKinds) {
      const std::size_t heard = Count(notes, who + ":" + kind.name);
      if (kind.hook != set || !(kind.trigger ? meetsGate : meetsPin)) {
        EXPECT_EQ(heard, 0u) << who << " " << kind.name;
      } else if (kind.trigger) {
        EXPECT_EQ(heard, 1u) << who << " " << kind.name;
      } else {
        EXPECT_GE(heard, 1u) << who << " " << kind.name;
      }
    }
  };
  expect("gate", c.gate, true, false);
  expect("pin", c.pin, false, true);
  expect("body", c.ballBody, true, true);
  expect("shape", c.ballShape, true, true);
  // Entries and exits of one pair come in pairs: the ball has left both by now.
  if (c.ballShape == Hook::CollisionExit && c.pin == Hook::CollisionEnter) {
    EXPECT_EQ(Count(notes, "shape:collision-exit"), Count(notes, "pin:collision-enter"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, ExactHook,
    testing::Values(
        HookCase{"PinHearsEntriesOnly", Hook::None, Hook::CollisionEnter, Hook::None, Hook::None},
        HookCase{"PinHearsExitsOnly", Hook::None, Hook::CollisionExit, Hook::None, Hook::None},
        HookCase{"GateHearsEntriesOnly", Hook::TriggerEnter, Hook::None, Hook::None, Hook::None},
        HookCase{"GateHearsExitsOnly", Hook::TriggerExit, Hook::None, Hook::None, Hook::None},
        HookCase{"EntryOnOneSideExitOnTheOther", Hook::TriggerEnter, Hook::CollisionEnter, Hook::TriggerExit,
                 Hook::CollisionExit},
        HookCase{"OnlyTheBallsBodyObjectHears", Hook::None, Hook::None, Hook::CollisionEnter, Hook::None},
        HookCase{"OnlyTheBallsShapeObjectHears", Hook::None, Hook::None, Hook::None, Hook::TriggerEnter},
        HookCase{"TriggerHookOnThePinHearsNoCollision", Hook::CollisionExit, Hook::TriggerEnter, Hook::None,
                 Hook::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Who hears is settled as each contact is recorded, so hooks that come and go during a contact
// count from then on. Balls rest on a floor of many segments, where nobody listens. One ball's
// shape moves under another body whose object has listened for exits all along, and jumps off:
// heard through the new body. An exit-only component then arrives on the floor, and the other
// balls jump off: each leaves the floor once, heard once.
TEST(ExactHookDuringAContact, AnExitHookAddedWhileTouchingHearsTheExitOnce) {
  PhysicsScene scene;
  std::vector<std::string> notes;
  auto& floor = scene.Create("floor");
  std::vector<Vector2> points;
  for (int i = 0; i <= 20; ++i) points.push_back({-2.5f + 0.25f * i, 0});
  floor.AddComponent<engine::EdgeCollider2D>(points);
  auto& newRoot = scene.Create("new-root");
  newRoot.transform().SetPosition({10, 0, 0});
  auto& newBody = *newRoot.AddComponent<engine::Rigidbody2D>();
  newBody.SetGravityScale(0);  // waits aside
  newRoot.AddComponent<CollisionExitOnly>(notes, "new-root");
  std::vector<GameObject*> balls;
  for (int i = 0; i < 5; ++i) balls.push_back(&scene.Ball({-2 + 1.0f * i + 0.125f * (i % 2), 0.15f}));
  scene.Run(1);  // resting on the floor, heard by nobody

  newRoot.transform().SetPosition(balls[4]->transform().Position());
  newBody.SetGravityScale(1);
  PhysicsScene::ShapeObjectOf(*balls[4]).transform().SetParent(&newRoot.transform());
  scene.Run(0.3f);  // the moved shape settles on the floor under its new body
  ASSERT_TRUE(notes.empty());
  newBody.SetVelocity({0, 6});
  scene.Run(0.15f);
  EXPECT_EQ(notes, std::vector<std::string>{"new-root:collision-exit"}) << "heard through the new body's object";

  notes.clear();
  floor.AddComponent<CollisionExitOnly>(notes, "floor");
  for (std::size_t i = 0; i < 4; ++i) PhysicsScene::BodyOf(*balls[i]).SetVelocity({0, 6});
  scene.Run(0.15f);
  EXPECT_EQ(Count(notes, "floor:collision-exit"), 4u) << "each ball leaves the floor once";
}

// A listener destroyed stops hearing once its destruction is flushed; the object's other hooks
// keep theirs; a new one added later hears from then on.
TEST(ExactHookDuringAContact, HooksThatLeaveStopBeingHeardAndNewOnesStart) {
  PhysicsScene scene;
  std::vector<std::string> notes;
  auto& pin = scene.Pin({0, 0}, 0.3f, 0.9f);
  auto* leaving = pin.AddComponent<CollisionEnterOnly>(notes, "leaving");
  pin.AddComponent<CollisionExitOnly>(notes, "staying");
  auto& ball = scene.Ball({0.0f, 1});
  scene.Run(0.5f);
  const std::size_t heardBefore = Count(notes, "leaving:collision-enter");
  ASSERT_GE(heardBefore, 1u);
  scene.scene().Destroy(*leaving);
  scene.Run(1.5f);
  EXPECT_EQ(Count(notes, "leaving:collision-enter"), heardBefore);
  EXPECT_GE(Count(notes, "staying:collision-exit"), 2u) << "the ball keeps bouncing on the pin";

  pin.AddComponent<CollisionEnterOnly>(notes, "late");
  PhysicsScene::BodyOf(ball).SetVelocity({0, 0});
  ball.transform().SetPosition({0, 1, 0});
  scene.Run(1);
  EXPECT_GE(Count(notes, "late:collision-enter"), 1u);
}

}  // namespace
