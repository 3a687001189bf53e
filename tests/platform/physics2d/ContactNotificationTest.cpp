/*
 * Plays out small 2D scenes and checks which trigger and collision notifications reach which
 * components, how often, in what order and with what data. Listener components append a Heard
 * record to a vector owned by the test; Run steps the scene, and the assertions then count or
 * compare the records. A listener's react callback runs inside the notification, so a test can
 * disable or destroy objects while the same step is still being delivered. Heights, sizes and run
 * times belong together: changing one can move a contact out of the interval that a test looks at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/physics2d/PhysicsScene.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using physics_test::Heard;
using physics_test::Listener;
using physics_test::PhysicsScene;

// Both strings must match exactly, so "gate" does not count what "gate.first" heard. The unsigned
// result lets callers compare with literals such as 3u without a signed/unsigned mismatch.
std::size_t CountOf(const std::vector<Heard>& heard, const std::string& receiver, const std::string& kind) {
  return static_cast<std::size_t>(std::count_if(
      heard.begin(), heard.end(), [&](const Heard& h) { return h.receiver == receiver && h.kind == kind; }));
}

TEST(TriggerNotifications, ABallFallingThroughEntersOnceAndLeavesOnceOnEveryComponentOfBothSides) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& gate = scene.Trigger({0, 0}, {3, 0.2f});
  gate.AddComponent<Listener>(heard, "gate.first");
  gate.AddComponent<Listener>(heard, "gate.second");
  // The pointer is the identity that the ball side must report later; Trigger has already added
  // the box, so it exists here.
  const Collider2D* gateCollider = gate.GetComponent<engine::BoxCollider2D>();
  std::vector<GameObject*> balls;
  for (int i = 0; i < 3; ++i) {
    // The heights 1, 1.3 and 1.6 spread the entries over different steps. The gate's top is at 0.1
    // and the radius is 0.1, so the balls fall 0.8, 1.1 and 1.4 units first, which takes about
    // 0.40, 0.47 and 0.53 s.
    auto& ball = scene.Ball({-1 + 1.0f * i, 1 + 0.3f * i}, 0.1f, 0, "ball" + std::to_string(i));
    ball.AddComponent<Listener>(heard, "ball" + std::to_string(i) + ".body");
    // The body sits on the ball's root and the circle on a child object, so listening on both
    // shows that a notification reaches the object of the collider as well as that of its body.
    PhysicsScene::ShapeObjectOf(ball).AddComponent<Listener>(heard, "ball" + std::to_string(i) + ".shape");
    balls.push_back(&ball);
  }
  scene.Run(1.5f);

  for (const char* receiver : {"gate.first", "gate.second"}) {
    // Three balls give three entries for each listener; a second listener on the gate must neither
    // take nor double the first one's.
    EXPECT_EQ(CountOf(heard, receiver, "trigger-enter"), 3u) << receiver;
    EXPECT_EQ(CountOf(heard, receiver, "trigger-exit"), 3u) << receiver;
  }
  for (std::size_t i = 0; i < balls.size(); ++i) {
    const Collider2D* ballCollider = &PhysicsScene::CircleOf(*balls[i]);
    for (const std::string part : {".body", ".shape"}) {
      const std::string receiver = "ball" + std::to_string(i) + part;
      EXPECT_EQ(CountOf(heard, receiver, "trigger-enter"), 1u) << receiver;
      EXPECT_EQ(CountOf(heard, receiver, "trigger-exit"), 1u) << receiver;
    }
    // Counting by collider pointer rules out a total of three made up of one ball reported twice
    // and another missed.
    const auto named = std::count_if(heard.begin(), heard.end(), [&](const Heard& h) {
      return h.receiver == "gate.first" && h.kind == "trigger-enter" && h.other.Get() == ballCollider;
    });
    EXPECT_EQ(named, 1) << "the gate is told each ball's collider once";
  }
  for (const Heard& h : heard)
    if (h.receiver.rfind("ball", 0) == 0) {
      // Searching backwards from position 0 makes the rfind above a prefix test, so this covers
      // the ".body" and ".shape" receivers of all three balls, for entries and exits alike.
      EXPECT_EQ(h.other.Get(), gateCollider) << h.receiver;
    }
  EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const Heard& h) {
    return h.kind.find("collision") == 0;
  })) << "a trigger stops nothing and raises no collision";
  // Free fall for 1.5 s covers about 11 units, so ball 0 ends near -10; -2 is a loose bound that a
  // ball stopped by the gate would miss.
  EXPECT_LT(PhysicsScene::At(*balls[0]).y, -2) << "and the balls fell through";
}

TEST(TriggerNotifications, EntriesInOneStepArriveInCreationOrderWhateverThePlaces) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  scene.Trigger({0, 0}, {4, 0.2f}).AddComponent<Listener>(heard, "gate");
  // Neither ascending nor descending, so delivery sorted by place would differ from creation
  // order. All start at 0.5 and reach the gate's top after the same 0.3 units of fall, hence in
  // the same step.
  const float xs[] = {1.2f, -1.5f, 0.1f, -0.4f};
  std::vector<const Collider2D*> created;
  for (float x : xs) created.push_back(&PhysicsScene::CircleOf(scene.Ball({x, 0.5f})));
  scene.Run(0.5f);
  std::vector<const Collider2D*> entered;
  for (const Heard& h : heard)
    if (h.kind == "trigger-enter") entered.push_back(h.other.Get());
  // Comparing whole vectors checks the order and also that no ball is missing or entered twice.
  EXPECT_EQ(entered, created);
}

TEST(TriggerNotifications, AConcaveTriggerOfSeveralShapesIsEnteredOnce) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& zone = scene.Create("zone");
  // A "W": the ball falls through its middle tooth and the pieces on both sides of it.
  auto& w = *zone.AddComponent<engine::PolygonCollider2D>(
      std::vector<Vector2>{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}, {-1, 0.5f}});
  w.SetTrigger(true);
  // With a single piece the counts below would hold trivially, so the test stops here unless the
  // outline was really split.
  ASSERT_GT(w.PieceCount(), 1u);
  zone.AddComponent<Listener>(heard, "zone");
  // At x = 0.02 with radius 0.1 the ball spans -0.08 to 0.12 and so straddles the tip of the
  // middle tooth at x = 0.
  scene.Ball({0.02f, 1});
  scene.Run(1.5f);
  EXPECT_EQ(CountOf(heard, "zone", "trigger-enter"), 1u);
  EXPECT_EQ(CountOf(heard, "zone", "trigger-exit"), 1u);
}

// Balls landing along a floor of many segments, some on the joints between two: every ball
// enters the floor once and leaves it once, however many segments it touches and however many
// balls touch the floor at the same time.
TEST(CollisionNotifications, BallsAlongAFloorOfManySegmentsEnterItOnceAndLeaveItOnce) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& floor = scene.Create("floor");
  std::vector<Vector2> points;
  // 41 points make 40 segments of 0.25 between x = -5 and x = 5.
  for (int i = 0; i <= 40; ++i) points.push_back({-5 + 0.25f * i, 0});
  floor.AddComponent<engine::EdgeCollider2D>(points);
  floor.AddComponent<Listener>(heard, "floor");
  std::vector<const Collider2D*> balls;
  std::vector<engine::Rigidbody2D*> bodies;
  for (int i = 0; i < 30; ++i) {
    // Spacing 0.3 with radius 0.1 leaves gaps of 0.1, so the balls do not touch each other. Joints
    // lie at multiples of 0.25, so every fifth ball (-4.5, -3.0, -1.5 and so on) comes down right
    // on one.
    auto& ball = scene.Ball({-4.5f + 0.3f * i, 0.5f});
    balls.push_back(&PhysicsScene::CircleOf(ball));
    bodies.push_back(&PhysicsScene::BodyOf(ball));
  }
  scene.Run(1);
  // Only the floor listens in this scene, so filtering by the other collider is enough to get one
  // ball's history. The result is signed, which keeps the subtraction below from wrapping if exits
  // ever outnumber entries.
  const auto count = [&](const Collider2D* ball, const char* kind) {
    return std::count_if(heard.begin(), heard.end(),
                         [&](const Heard& h) { return h.other.Get() == ball && h.kind == kind; });
  };
  for (const Collider2D* ball : balls) {
    // The difference allows for bounces: three entries and two exits still mean one contact that
    // is open now.
    EXPECT_EQ(count(ball, "collision-enter") - count(ball, "collision-exit"), 1) << "resting on the floor";
  }
  for (engine::Rigidbody2D* body : bodies) body->SetVelocity({0, 6});  // all jump off at once
  // At 6 units/s upwards a ball is about 1 unit high after 0.2 s and would need about 1.2 s to
  // come down again, so each contact has ended and no new one has begun.
  scene.Run(0.2f);
  for (const Collider2D* ball : balls) {
    EXPECT_GE(count(ball, "collision-enter"), 1);
    EXPECT_EQ(count(ball, "collision-exit"), count(ball, "collision-enter"));
  }
}

enum class Reaction { DisableCollider, MakeKinematic, DeactivateBall, DestroyBall, DestroyGate };

// Components that override one hook each, counted by kind.
template <int Hook>
class OneHook : public engine::Component {
 public:
  // The map stays the caller's and is held by pointer, so several of these components can add to
  // the same map under different keys.
  explicit OneHook(std::map<int, int>& counts) : counts_(&counts) {}
  void OnTriggerEnter2D(Collider2D&) override { Count(0); }
  void OnTriggerExit2D(Collider2D&) override { Count(1); }
  void OnCollisionEnter2D(engine::Collision2D&) override { Count(2); }
  void OnCollisionExit2D(engine::Collision2D&) override { Count(3); }

 private:
  // Hook numbers are 0 and 1 for trigger enter and exit, 2 and 3 for collision enter and exit.
  // Calls for a number other than the template argument are dropped, and a key first appears in
  // the map when its hook is first counted.
  void Count(int hook) {
    if (hook == Hook) ++(*counts_)[hook];
  }
  std::map<int, int>* counts_;
};
// Only the trigger exit overridden, as a type of its own.
class ExitOnly : public engine::Component {
 public:
  explicit ExitOnly(int& count) : count_(&count) {}
  void OnTriggerExit2D(Collider2D&) override { ++*count_; }

 private:
  int* count_;
};
// Derives its hook from a listening base.
class DerivedExit : public ExitOnly {
 public:
  using ExitOnly::ExitOnly;
};

// Objects whose components override none of the hooks are not told; every component that
// overrides one is, whatever else shares its object, whenever it was added, and after other
// listeners there came and went.
TEST(ContactNotifications, EveryComponentThatOverridesAHookHearsItAndOnlyThose) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  int exits = 0, derivedExits = 0;
  auto& gate = scene.Trigger({0, 0}, {3, 0.2f}, "gate");
  gate.AddComponent<ExitOnly>(exits);
  auto* leaving = gate.AddComponent<Listener>(heard, "gate.leaving");
  // The centres are 0.06 apart in x and the radii add up to 0.15, so the ball does hit, but is
  // pushed to the left and then falls past the pin instead of coming to rest on it.
  auto& pin = scene.Pin({0.06f, -1.2f}, 0.05f, 0.5f);  // off centre: the ball glances off
  auto& ball = scene.Ball({0, 1});
  // After 0.3 s the ball has fallen about 0.44 and its underside is near 0.46, still above the
  // gate's top at 0.1. The entry comes at about 0.40 s, so the listener changes up to "gate.late"
  // (at 0.35 s) all precede it.
  scene.Run(0.3f);  // falling, nothing met yet
  // Added after the objects were made: the shape's object had no listener until now.
  PhysicsScene::ShapeObjectOf(ball).AddComponent<DerivedExit>(derivedExits);
  std::map<int, int> pinHooks;
  pin.AddComponent<OneHook<2>>(pinHooks);
  pin.AddComponent<OneHook<3>>(pinHooks);
  scene.scene().Destroy(*leaving);  // gone at the flush: the gate still has its ExitOnly
  // These three frames let the queued destruction take effect before the next listener joins the
  // gate.
  scene.Run(0.05f);
  gate.AddComponent<Listener>(heard, "gate.late");
  scene.Run(2.0f);

  EXPECT_EQ(exits, 1) << "the gate's exit-only component";
  EXPECT_EQ(derivedExits, 1) << "an override inherited from a base";
  EXPECT_EQ(CountOf(heard, "gate.late", "trigger-exit"), 1u);
  EXPECT_EQ(CountOf(heard, "gate.leaving", "trigger-exit"), 0u);
  EXPECT_GE(pinHooks[2], 1) << "the pin's collision-enter component";
  // A glancing ball may touch more than once, so only the balance is fixed: with the ball gone,
  // each entry has its exit. Reading a key that was never counted would give 0 here.
  EXPECT_EQ(pinHooks[3], pinHooks[2]) << "the pin's collision-exit component";
}

struct ReactionCase {
  const char* name;
  Reaction reaction;
  bool ballSideHearsTheEntry;   // the ball's components are told after the gate's, if still there
  bool ballStopsThere;          // kinematic: held where it entered
  bool ballFallsThroughThePin;  // out of the collision business, still falling
};

class ReactInsideTheEntry : public testing::TestWithParam<ReactionCase> {};

// A catcher (the gate) reacts to a ball's entry from inside its notification. A pin waits below.
TEST_P(ReactInsideTheEntry, IsSafeAndTakesEffect) {
  // One body serves five reactions: the ball meets the gate, "gate.second" reacts during delivery,
  // and the flags of the case select which outcomes are checked after two seconds.
  const ReactionCase c = GetParam();
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& gate = scene.Trigger({0, 0}, {2, 0.2f}, "gate");
  gate.AddComponent<Listener>(heard, "gate.first");
  // The reaction sits on the second listener, so "gate.first" has its record before anything
  // changes, even when the gate itself is destroyed.
  auto& reacting = *gate.AddComponent<Listener>(heard, "gate.second");
  auto& pin = scene.Pin({0, -1}, 0.05f, 0.5f);
  pin.AddComponent<Listener>(heard, "pin");
  auto& ball = scene.Ball({0, 1});
  ball.AddComponent<Listener>(heard, "ball.body");
  PhysicsScene::ShapeObjectOf(ball).AddComponent<Listener>(heard, "ball.shape");
  // These references turn false once their object is destroyed, which the DestroyBall checks rely
  // on; the plain reference `ball` may be used only in cases where the ball survives.
  Ref<GameObject> ballRef = &ball;
  Ref<Collider2D> ballCollider = &PhysicsScene::CircleOf(ball);
  Vector2 enteredAt;
  reacting.react = [&](const Heard& h) {
    if (h.kind != "trigger-enter") return;
    // Read before the reaction is applied, because afterwards the ball may be gone; the kinematic
    // case compares its final position with this value.
    enteredAt = PhysicsScene::At(*ballRef);
    switch (c.reaction) {
      case Reaction::DisableCollider:
        ballCollider->SetEnabled(false);
        break;
      case Reaction::MakeKinematic:
        PhysicsScene::BodyOf(*ballRef).SetKinematic(true);
        break;
      case Reaction::DeactivateBall:
        ballRef->SetActive(false);
        break;
      case Reaction::DestroyBall:
        engine::DestroyImmediate(ballRef.Get());
        break;
      case Reaction::DestroyGate:
        engine::DestroyImmediate(&gate);
        break;
    }
  };
  scene.Run(2);

  EXPECT_EQ(CountOf(heard, "gate.first", "trigger-enter"), 1u);
  EXPECT_EQ(CountOf(heard, "gate.second", "trigger-enter"), 1u);
  // The ball's listeners come after the gate's. Disabling the collider or making the body
  // kinematic leaves them in place to be told, while deactivating or destroying the ball, or
  // destroying the gate, cancels their notification.
  EXPECT_EQ(CountOf(heard, "ball.shape", "trigger-enter"), c.ballSideHearsTheEntry ? 1u : 0u);
  EXPECT_EQ(CountOf(heard, "ball.body", "trigger-enter"), c.ballSideHearsTheEntry ? 1u : 0u);
  // The pin's records are left out because they are checked separately below; what remains would
  // be an exit or a collision heard by the gate or the ball.
  const bool anythingLater = std::any_of(heard.begin(), heard.end(), [](const Heard& h) {
    return h.kind != "trigger-enter" && h.receiver != "pin";
  });
  // With the gate destroyed the ball keeps its collider and hits the pin, so its own listeners
  // rightly record collisions later.
  if (c.reaction != Reaction::DestroyGate) {
    EXPECT_FALSE(anythingLater) << "no exit, no collision after it";
  }
  if (c.ballStopsThere) {
    // Exact equality is intended: the ball must not drift even by the rest of the step in which it
    // was made kinematic.
    EXPECT_EQ(PhysicsScene::At(ball), enteredAt);
    EXPECT_TRUE(PhysicsScene::BodyOf(ball).IsKinematic());
  }
  if (c.ballFallsThroughThePin) {
    // The body is still dynamic with its collider off, so gravity takes it past the pin at y = -1
    // without a contact.
    EXPECT_LT(PhysicsScene::At(ball).y, -2);
    EXPECT_EQ(CountOf(heard, "pin", "collision-enter"), 0u);
    EXPECT_FALSE(ballCollider->InSimulation());
  }
  if (c.reaction == Reaction::DeactivateBall) {
    // The ball owns the scene's only body; the pin and the gate have colliders without one.
    EXPECT_EQ(scene.physics().BodyCount(), 0u);
  }
  if (c.reaction == Reaction::DestroyBall) {
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(scene.physics().ColliderCount(), 2u) << "the gate and the pin";
  }
  if (c.reaction == Reaction::DestroyGate) {
    EXPECT_GE(CountOf(heard, "pin", "collision-enter"), 1u) << "the ball goes on to the pin";
  }
}

// The three flags after the reaction are ballSideHearsTheEntry, ballStopsThere and
// ballFallsThroughThePin, in that order. The last argument turns the name into the test's suffix,
// so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Reactions, ReactInsideTheEntry,
    testing::Values(ReactionCase{"DisableTheBallsCollider", Reaction::DisableCollider, true, false, true},
                    ReactionCase{"MakeTheBallKinematic", Reaction::MakeKinematic, true, true, false},
                    ReactionCase{"DeactivateTheBall", Reaction::DeactivateBall, false, false, false},
                    ReactionCase{"DestroyTheBall", Reaction::DestroyBall, false, false, false},
                    ReactionCase{"DestroyTheGateItself", Reaction::DestroyGate, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty balls enter a gate in the same step. Hearing the first, the gate destroys some balls
// whose entries are still to come (next in line and further on) and takes one ball's collider
// out and puts it back: the rest arrive in creation order, the destroyed never, and the one taken
// out and back hears its entry, its exit from being taken out, and a new entry a step later.
TEST(TriggerNotifications, CollidersDestroyedOrTakenOutWhileAStepIsDeliveredAreHandledInOrder) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& gate = scene.Trigger({0, 0}, {8, 0.2f}, "gate");
  auto& listener = *gate.AddComponent<Listener>(heard, "gate");
  std::vector<Ref<Collider2D>> balls;
  // Centres run from -3.8 to 3.8 over a gate reaching from -4 to 4. The common height of 0.5 makes
  // all twenty enter in one step.
  for (int i = 0; i < 20; ++i) balls.push_back(&PhysicsScene::CircleOf(scene.Ball({-3.8f + 0.4f * i, 0.5f})));
  const std::vector<std::size_t> destroyed = {1, 2, 9, 15};
  constexpr std::size_t kTakenOut = 5;
  listener.react = [&](const Heard& h) {
    // Acting on ball 0's entry alone makes the changes happen once, while the other nineteen
    // entries are still pending.
    if (h.kind != "trigger-enter" || h.other != balls[0]) return;
    // The collider is on a child object, so the walk up to the root is what removes the whole
    // ball, body included.
    for (std::size_t i : destroyed) engine::DestroyImmediate(&balls[i]->gameObject().transform().Root().gameObject());
    balls[kTakenOut]->SetEnabled(false);
    balls[kTakenOut]->SetEnabled(true);
  };
  scene.Run(1);

  std::vector<Ref<Collider2D>> expected;
  for (std::size_t i = 0; i < balls.size(); ++i)
    if (std::find(destroyed.begin(), destroyed.end(), i) == destroyed.end()) expected.push_back(balls[i]);
  std::vector<Ref<Collider2D>> firstEntries;
  std::vector<std::string> takenOut;
  for (const Heard& h : heard) {
    if (h.other == balls[kTakenOut]) takenOut.push_back(h.kind);
    // Only the first entry of each collider is kept; otherwise the second entry of ball 5 would
    // appear in the list and spoil the comparison.
    if (h.kind == "trigger-enter" &&
        std::find(firstEntries.begin(), firstEntries.end(), h.other) == firstEntries.end())
      firstEntries.push_back(h.other);
  }
  EXPECT_EQ(firstEntries, expected) << "creation order, without the destroyed";
  for (std::size_t i : destroyed) EXPECT_FALSE(balls[i]) << i;
  // The second pair is the new entry after the collider was put back and the normal exit as the
  // ball falls out below.
  EXPECT_EQ(takenOut, (std::vector<std::string>{"trigger-enter", "trigger-exit", "trigger-enter", "trigger-exit"}));
}

TEST(CollisionNotifications, EachSideIsToldTheIncomingColliderBodyNormalAndVelocity) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& pin = scene.Pin({0, 0}, 0.05f, 0.5f);
  pin.AddComponent<Listener>(heard, "pin");
  auto& ball = scene.Ball({0, 1});
  ball.AddComponent<Listener>(heard, "ball");
  scene.Run(0.5f);
  // Returns a copy of the first matching record and dereferences the search result unchecked, so
  // it may be called only after the two count assertions below have passed.
  const auto first = [&](const std::string& receiver) {
    return *std::find_if(heard.begin(), heard.end(), [&](const Heard& h) {
      return h.receiver == receiver && h.kind == "collision-enter";
    });
  };
  ASSERT_EQ(CountOf(heard, "pin", "collision-enter"), 1u);
  ASSERT_EQ(CountOf(heard, "ball", "collision-enter"), 1u);
  const Heard atBall = first("ball");
  EXPECT_EQ(atBall.other.Get(), pin.GetComponent<Collider2D>());
  EXPECT_EQ(atBall.ownCollider, &PhysicsScene::CircleOf(ball));
  EXPECT_EQ(atBall.incomingBody, nullptr) << "the pin is static";
  EXPECT_GE(atBall.contacts, 1u);
  EXPECT_NEAR(atBall.normal.y, 1, 1e-3) << "the ball is pushed up";
  // Contact begins when the centres are 0.15 apart, after a fall of 0.85, at about 4.1 units/s.
  // Seen from the ball, that speed belongs to the pin and points up.
  EXPECT_GT(atBall.relativeVelocity.y, 3) << "the pin comes at the falling ball from below";

  const Heard atPin = first("pin");
  EXPECT_EQ(atPin.other.Get(), &PhysicsScene::CircleOf(ball));
  EXPECT_EQ(atPin.incomingBody, &PhysicsScene::BodyOf(ball));
  EXPECT_NEAR(atPin.normal.y, -1, 1e-3);
  // Both sides describe the same impact, so the velocities must be equal and opposite, just as the
  // normals are.
  EXPECT_NEAR(atPin.relativeVelocity.y, -atBall.relativeVelocity.y, 1e-5);

  scene.Run(0.5f);
  // The counts agree only if the ball is in the air or gone at this moment; a run that ended
  // during a contact would leave one entry open.
  EXPECT_EQ(CountOf(heard, "ball", "collision-exit"), CountOf(heard, "ball", "collision-enter"))
      << "each bounce ends in an exit";
}

TEST(CollisionNotifications, ContactsBetweenBodiesThatAreNotDynamicAreNotCollisions) {
  PhysicsScene scene;
  std::vector<Heard> heard;
  scene.Pin({0, 0}, 0.3f).AddComponent<Listener>(heard, "pin");
  auto& ball = scene.Ball({0, 0.1f});  // overlapping the pin
  // Set before the first step, so the overlap (centres 0.1 apart, radii adding up to 0.4) is never
  // seen with a dynamic body.
  PhysicsScene::BodyOf(ball).SetKinematic(true);
  scene.Run(0.5f);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
