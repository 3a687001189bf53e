/*
 * Tests small helper components on objects built in a World, or ColorScope alone. Listeners write
 * into local counters and lists, and the test compares these after calling the component directly
 * or after stepping the world. Relay tests call RelayEnter and RelayExit by hand; the last test
 * instead lets physics bodies cause the calls. Components that act over time are driven by
 * World::Step at 60 steps to the second, so a step count stands for a duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/helpers/CollisionRelay.h"
#include "framework/helpers/ColorScope.h"
#include "framework/helpers/DelayedCall.h"
#include "framework/helpers/GUIDGenerator.h"
#include "framework/helpers/IObjectInit.h"
#include "framework/helpers/ObjectInitializer.h"
#include "framework/helpers/TriggerRelay.h"
#include "platform/physics3d/Physics3DScene.h"
#include "support/World.h"

using namespace Core::HelperComponents;
using testing_support::World;

namespace {

enum class Phase { Enter, Exit };

// One row of the table below. The relay lists the tags Ball and Coin; calls is how often the
// listener of the given phase must run, and survives is about the relay's own object, not the
// other one.
struct TriggerRelayCase {
  const char* name;
  std::string otherTag;
  bool destroyOnEnter, destroyOnExit;
  Phase phase;
  int calls;
  bool survives;
};

TEST(TriggerRelay, TagsTimesEnterAndExit) {
  // The two "other tag" rows switch both destroy flags on, so surviving them shows that the tag is
  // checked before anything is destroyed. The last four rows show that each flag acts in its own
  // phase only.
  const TriggerRelayCase cases[] = {
      {"matching enter", "Ball", false, false, Phase::Enter, 1, true},
      {"matching exit", "Ball", false, false, Phase::Exit, 1, true},
      {"second tag of the list", "Coin", false, false, Phase::Enter, 1, true},
      {"other tag on enter", "Wall", true, true, Phase::Enter, 0, true},
      {"other tag on exit", "Wall", true, true, Phase::Exit, 0, true},
      {"case matters", "ball", false, false, Phase::Enter, 0, true},
      {"destroy on enter", "Ball", true, false, Phase::Enter, 1, false},
      {"destroy on exit kept on enter", "Ball", false, true, Phase::Enter, 1, true},
      {"destroy on exit", "Ball", false, true, Phase::Exit, 1, false},
      {"destroy on enter kept on exit", "Ball", true, false, Phase::Exit, 1, true},
  };
  for (const auto& c : cases) {
    World world;
    auto& zone = world.Create("zone");
    auto* relay = zone.AddComponent<TriggerRelay>();
    relay->SetTags({{"Ball"}, {"Coin"}});
    relay->SetDestroyOnEnter(c.destroyOnEnter);
    relay->SetDestroyOnExit(c.destroyOnExit);
    std::vector<engine::GameObject*> entered, exited;
    relay->triggerEnter.AddListener([&](engine::GameObject* o) { entered.push_back(o); });
    relay->triggerExit.AddListener([&](engine::GameObject* o) { exited.push_back(o); });
    auto& other = world.Create("other");
    other.SetTag(c.otherTag);
    // A Ref turns false once its object is gone, so it can be read after the step, where the plain
    // reference zone could dangle.
    const engine::Ref<engine::GameObject> zoneRef(&zone);
    if (c.phase == Phase::Enter) relay->RelayEnter(other);
    else relay->RelayExit(other);
    // The step leaves time for a destruction that was only requested during the call, so the
    // survival check does not depend on it being immediate.
    world.Step();
    const auto& calls = c.phase == Phase::Enter ? entered : exited;
    EXPECT_EQ(static_cast<int>(calls.size()), c.calls) << c.name;
    // The list of the opposite phase must stay empty, which catches a relay that raises both
    // events from one call.
    EXPECT_TRUE((c.phase == Phase::Enter ? exited : entered).empty()) << c.name;
    // Rows that expect no call leave the list empty, and calls[0] would then be out of range.
    if (!calls.empty()) {
      EXPECT_EQ(calls[0], &other) << c.name;
    }
    EXPECT_EQ(static_cast<bool>(zoneRef), c.survives) << c.name;
  }
}

TEST(TriggerRelay, ListenerThatDestroysEitherObjectAtOnceIsSafe) {
  // Both runs lose the zone, but by different routes: with true the first listener destroys it,
  // with false the listener destroys the ball and the destroy-on-enter flag must still remove the
  // zone. The ball therefore lives on in the first run only.
  for (bool destroyRelayObject : {true, false}) {
    World world;
    auto& zone = world.Create("zone");
    auto* relay = zone.AddComponent<TriggerRelay>();
    relay->SetTags({{"Ball"}});
    relay->SetDestroyOnEnter(true);
    auto& ball = world.Create("ball");
    ball.SetTag("Ball");
    int later = 0;
    // This runs while the relay is still going through its listeners, so in the first run the
    // relay itself disappears in the middle of its own call.
    relay->triggerEnter.AddListener([&](engine::GameObject* o) {
      engine::DestroyImmediate(destroyRelayObject ? &zone : o);
    });
    relay->triggerEnter.AddListener([&](engine::GameObject*) { ++later; });
    const engine::Ref<engine::GameObject> zoneRef(&zone), ballRef(&ball);
    relay->RelayEnter(ball);
    world.Step(2);
    EXPECT_FALSE(zoneRef);
    EXPECT_EQ(static_cast<bool>(ballRef), destroyRelayObject);
    EXPECT_EQ(later, 0) << "the listeners after the one that destroyed an object are skipped";
  }
}

TEST(CollisionRelay, OnlyListedTagsReachTheirList) {
  World world;
  auto* relay = world.Create("wall").AddComponent<CollisionRelay>();
  relay->tags = {"Ball", "Player"};
  // Both events write to one list, so the final comparison checks their order as well. The two
  // calls with the rock must leave no entry at all.
  std::vector<std::string> calls;
  relay->collisionEnter.AddListener([&](engine::GameObject* o) { calls.push_back("enter " + o->Name()); });
  relay->collisionExit.AddListener([&](engine::GameObject* o) { calls.push_back("exit " + o->Name()); });
  auto& ball = world.Create("ball");
  ball.SetTag("Ball");
  auto& rock = world.Create("rock");
  rock.SetTag("Rock");
  relay->RelayEnter(ball);
  relay->RelayEnter(rock);
  relay->RelayExit(rock);
  relay->RelayExit(ball);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter ball", "exit ball"}));
}

TEST(DelayedCall, CallsOnceAfterItsDelayInScaledTime) {
  World world;
  auto* delayed = world.Create("timer").AddComponent<DelayedCall>();
  // At 60 steps to the second, 0.5 s is 30 steps. The test runs 29 (about 0.483 s), then 30 frozen
  // ones that add nothing, then 3 more, which makes 32/60 or about 0.533 s and passes the limit
  // with room to spare.
  delayed->delay = 0.5f;
  int calls = 0;
  delayed->call.AddListener([&] { ++calls; });
  world.Step(29);  // 29/60 s
  EXPECT_EQ(calls, 0);
  // With the scale at zero the next 30 steps must not count. A delay in unscaled time would reach
  // 59/60 s here and make the call too early.
  engine::Time::SetScale(0);
  world.Step(30);
  EXPECT_EQ(calls, 0);
  engine::Time::SetScale(1);
  world.Step(3);
  EXPECT_EQ(calls, 1);
  // Two more seconds are four times the delay, so a timer that repeats would show up.
  world.Step(120);
  EXPECT_EQ(calls, 1);
}

// Counts its Initialize calls, so being skipped and being initialised twice can be told apart.
struct Counted : engine::Component, Helpers::IObjectInit {
  int calls = 0;
  void Initialize() override { ++calls; }
};

TEST(ObjectInitializer, InitialisesItsTreeInactiveOnesIncludedOnce) {
  World world;
  auto& root = world.Create("root");
  auto* own = root.AddComponent<Counted>();
  auto& hidden = world.Create("hidden", &root);
  auto* inactive = hidden.AddComponent<Counted>();
  hidden.SetActive(false);
  // This object is active itself but sits under the inactive one, so a walk that stops at inactive
  // parents would miss it.
  auto* deep = world.Create("deep", &hidden).AddComponent<Counted>();
  auto* outside = world.Create("outside").AddComponent<Counted>();
  // Added last, when the whole tree is in place. The three steps after it would reveal an
  // initialiser that runs again on later frames.
  root.AddComponent<ObjectInitializer>();
  world.Step(3);
  EXPECT_EQ(own->calls, 1);
  EXPECT_EQ(inactive->calls, 1);
  EXPECT_EQ(deep->calls, 1);
  EXPECT_EQ(outside->calls, 0);
}

// An initialisation that destroys another part of the tree at once: the destroyed part is not
// initialised (nothing calls into it); the parts still alive are, in order.
TEST(ObjectInitializer, SkipsWhatAnEarlierInitialisationDestroyed) {
  struct Logged : engine::Component, Helpers::IObjectInit {
    // In the initialiser list log(&log) takes the address of the parameter, which is the caller's
    // vector, so all instances write to the same list. That vector has to outlive them.
    Logged(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}
    void Initialize() override {
      log->push_back(name);
      // The name is logged before this, so the destroying component still appears in the list
      // itself.
      if (victim) engine::DestroyImmediate(victim);
    }
    std::vector<std::string>* log;
    std::string name;
    engine::GameObject* victim = nullptr;
  };
  World world;
  std::vector<std::string> initialised;
  auto& root = world.Create("root");
  auto* first = root.AddComponent<Logged>(initialised, "first");
  auto& doomed = world.Create("doomed", &root);
  doomed.AddComponent<Logged>(initialised, "doomed");
  world.Create("kept", &root).AddComponent<Logged>(initialised, "kept");
  // Set before the initialiser is added, so doomed is alive when the pass is set up and gone by
  // the time its turn would come.
  first->victim = &doomed;
  root.AddComponent<ObjectInitializer>();
  world.Step(2);
  EXPECT_EQ(initialised, (std::vector<std::string>{"first", "kept"}));
}

TEST(ColorScope, SetsForItsScopeAndIgnoresAllZero) {
  // The drawing colour is shared state reached through a static function, so the test compares
  // with the value found here and does not assume a starting colour.
  const engine::Color before = ColorScope::DrawingColor();
  {
    ColorScope red({1, 0, 0, 1});
    EXPECT_EQ(ColorScope::DrawingColor().r, 1);
    EXPECT_EQ(ColorScope::DrawingColor().g, 0);
    {
      // An all-zero colour must leave the outer red in force, and the check after this block shows
      // that ending such a scope does not disturb red either.
      ColorScope none({0, 0, 0, 0});
      EXPECT_EQ(ColorScope::DrawingColor().g, 0);  // still red
      EXPECT_EQ(ColorScope::DrawingColor().r, 1);
    }
    EXPECT_EQ(ColorScope::DrawingColor().r, 1);
  }
  EXPECT_EQ(ColorScope::DrawingColor().g, before.g);
  EXPECT_EQ(ColorScope::DrawingColor().b, before.b);
}

TEST(GUIDGenerator, MadeOnceInTheUsualForm) {
  World world;
  auto* generator = world.Create("id").AddComponent<GUIDGenerator>();
  EXPECT_TRUE(generator->GUID().empty());
  // True means a value was made now. The second call returns false and must leave the first value
  // untouched.
  EXPECT_TRUE(generator->GenerateIfMissing());
  const std::string made = generator->GUID();
  EXPECT_FALSE(generator->GenerateIfMissing());
  EXPECT_EQ(generator->GUID(), made);
  // Stops the test before the indexed reads below. The usual form has 32 hex digits and 4 dashes,
  // 36 characters, and index 14 holds the version digit, 4 for random ones.
  ASSERT_EQ(made.size(), 36u);
  for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(made[i], '-');
  EXPECT_EQ(made[14], '4');
  EXPECT_NE(GUIDGenerator::NewGuid(), GUIDGenerator::NewGuid());
}

}  // namespace

// Real 3D physics: a ball and a crate fall through a trigger slab onto a floor; only the tagged
// ball is counted, once in and once out, and a collision relay on the floor hears only the ball.
TEST(TriggerRelay, CountsTaggedBodiesFallingThroughThe3DTrigger) {
  World world;
  auto& gate = physics3d_test::StaticBox(world, "Gate", {0, 2, 0}, {6, 0.5f, 6}, true);
  auto* relay = gate.AddComponent<TriggerRelay>();
  relay->SetTags({{"Ball"}});
  int entered = 0, exited = 0;
  // Adds 1 for the ball and 0 for anything else, so a crate let through would not show in these
  // counters. The Entries and Exits checks below cover that case.
  relay->triggerEnter.AddListener([&](engine::GameObject* o) { entered += o->Tag() == "Ball"; });
  relay->triggerExit.AddListener([&](engine::GameObject* o) { exited += o->Tag() == "Ball"; });
  auto& floor = physics3d_test::StaticBox(world, "Floor", {0, 0, 0}, {6, 1, 6});
  auto* landing = floor.AddComponent<CollisionRelay>();
  landing->tags = {"Ball"};
  std::vector<engine::GameObject*> landed;
  landing->collisionEnter.AddListener([&](engine::GameObject* o) { landed.push_back(o); });
  // Ball and crate start at the same height, two units apart in x, so they fall side by side
  // without touching.
  physics3d_test::Ball(world, "Ball", {-1, 4, 0}, 0.25f).SetTag("Ball");
  physics3d_test::Ball(world, "Crate", {1, 4, 0}, 0.25f).SetTag("Crate");
  world.Step(180);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(relay->Entries(), 1);
  EXPECT_EQ(relay->Exits(), 1);
  // Needs exactly one landing: a ball that left the floor and hit it again would be listed twice.
  // It also guards landed[0].
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_EQ(landed[0]->Name(), "Ball");
}
