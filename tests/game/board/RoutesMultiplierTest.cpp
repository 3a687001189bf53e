/*
 * Drops balls through a multiplier gate and checks how many bonus balls come out, how they are
 * pushed apart, and when the gate's punch animation may run. GateBench writes the ball and gate
 * templates into a world of its own, builds the gate and steps it once. A test then drops a ball
 * just above the strip and steps until the gate answers. Bonus balls are counted by tag, and the
 * punch is seen through CanPunch and the gate's scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/board/BallMultiplier.h"
#include "game/board/RoutesAndBoardsWorld.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/TextMesh.h"

using engine::GameObject;
using engine::Vector3;
using routes_test::CountActiveTagged;
using routes_test::GameAssetWorld;

namespace {

// Balls on layer 1, which does not touch itself: the bonus balls a gate makes start on top of
// each other and of the ball, and pushes between them would hide the sideways force.
std::string BallJson(const std::string& tag) {
  // The tag doubles as the object's name. Tests tell the two kinds apart by this tag alone, since
  // the bodies are otherwise identical.
  return R"({"objects": [{"name": ")" + tag + R"(", "tag": ")" + tag + R"(", "layer": 1,
    "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.1}]}]})";
}

// A gate strip at y = -1 (y -1.25 to -0.75) with its label on a child.
std::string GateJson(int multiplierAmount) {
  return R"({"objects": [{"id": "gate", "name": "Gate", "position": [0, -1],
    "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 0.5]},
      {"type": "BallMultiplier", "bonusBall": {"template": "BonusBall"}, "multiplierAmount": )" +
         std::to_string(multiplierAmount) + R"(,
       "text": {"component": "label", "type": "TextMesh"}, "punchTimer": 0.2}],
    "children": [{"id": "label", "name": "Label", "components": [{"type": "TextMesh"}]}]}]})";
}

// One gate in a world of its own, started.
struct GateBench {
  // The layer rule is set before the gate is built or a ball is spawned. It turns off layer 1
  // against itself, so balls still meet the gate, which is authored without that layer.
  explicit GateBench(int multiplierAmount) {
    w.WriteTemplate("Ball", BallJson("Ball"));
    w.WriteTemplate("BonusBall", BallJson("BonusBall"));
    w.WriteTemplate("Gate", GateJson(multiplierAmount));
    w.world.engine().physics2d().SetLayersCollide(1, 1, false);
    gate = &w.Build("Gate");
    w.world.Step();
  }
  BallMultiplier& multiplier() const { return *gate->GetComponent<BallMultiplier>(); }
  // With a radius of 0.1 the ball's lower edge starts at -0.7, just above the strip's top at
  // -0.75, so it is not yet touching when spawned.
  GameObject& Drop(const char* kind) { return w.world.engine().pool().Spawn(w.Template(kind), {0, -0.6f, 0}, {}); }
  std::size_t BonusBalls() { return CountActiveTagged(w.world.scene(), "BonusBall"); }
  // Steps until the gate has reacted to the ball (more bonus balls, or a punch started) or the
  // ball has fallen past the strip.
  void StepUntilThrough(GameObject& ball) {
    const std::size_t before = BonusBalls();
    // While a punch is running this is false, and the punch ending also counts as a reaction. A
    // second ball must therefore reach the strip before the running punch is over.
    const bool couldPunch = multiplier().CanPunch();
    // Both signals are needed: a gate of 1 or 0 adds no balls, so its reaction shows only in the
    // punch.
    auto reacted = [&] { return BonusBalls() != before || multiplier().CanPunch() != couldPunch; };
    for (int frame = 0; frame < 60 && !reacted() && ball.transform().Position().y > -1.4f; ++frame) w.world.Step();
  }

  GameAssetWorld w;
  GameObject* gate = nullptr;
};

TEST(MultiplierTest, NormalBallsTurnIntoMultiplierAmountBallsBonusBallsPassAsTheyAre) {
  struct Case {
    int multiplierAmount;
    const char* entering;
    std::size_t bonusBallsAdded;
    bool punches;
  };
  // The entering ball counts as one of the multiplied balls, so 3 adds 2 and 1 adds none. An
  // amount of 0 also adds none and does not take the ball away.
  const Case cases[] = {
      {3, "Ball", 2, true},
      {3, "BonusBall", 0, false},
      {1, "Ball", 0, true},
      {0, "Ball", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.multiplierAmount) + " with a " + c.entering);
    GateBench bench(c.multiplierAmount);
    EXPECT_EQ(bench.gate->transform().Child(0).gameObject().GetComponent<engine::TextMesh>()->GetText(),
              "x" + std::to_string(c.multiplierAmount));
    GameObject& ball = bench.Drop(c.entering);
    // Taken after the drop, so an entering ball that is itself tagged BonusBall is not mistaken
    // for one the gate made.
    const std::size_t before = bench.BonusBalls();
    bench.StepUntilThrough(ball);
    EXPECT_EQ(bench.BonusBalls() - before, c.bonusBallsAdded);
    EXPECT_EQ(bench.multiplier().CanPunch(), !c.punches);
    bench.w.world.Step(3);
    EXPECT_EQ(bench.gate->transform().LocalScale() != Vector3::One(), c.punches);
    EXPECT_TRUE(ball.ActiveSelf() && ball.GetComponent<engine::CircleCollider2D>()->Enabled() &&
                !ball.GetComponent<engine::Rigidbody2D>()->IsKinematic())
        << "the entering ball goes on unchanged";
    // The ball is still inside the strip after a reaction, so stepping on gives the bonus balls a
    // chance to set the gate off again.
    bench.StepUntilThrough(ball);
    EXPECT_EQ(bench.BonusBalls() - before, c.bonusBallsAdded) << "bonus balls are not multiplied again";
  }
}

TEST(MultiplierTest, BonusBallsStartWhereTheBallIsAndEachIsPushedSidewaysByItsOwnDraw) {
  GateBench bench(6);
  GameObject& ball = bench.Drop("Ball");
  bench.StepUntilThrough(ball);
  std::vector<GameObject*> added;
  for (engine::Rigidbody2D* body : bench.w.world.scene().FindComponents<engine::Rigidbody2D>())
    if (body->gameObject().CompareTag("BonusBall")) added.push_back(&body->gameObject());
  ASSERT_EQ(added.size(), 5u);
  // Compared before another step, because the pushes would soon move the balls apart.
  for (GameObject* extra : added) EXPECT_EQ(extra->transform().Position(), ball.transform().Position());

  const float ballVx = ball.GetComponent<engine::Rigidbody2D>()->Velocity().x;
  bench.w.world.Step(2);  // at least one physics step
  // The push lasts one step: a velocity change of r x 60 x step / mass, r in [-2, 2].
  const float mostChange = 2 * 60 * engine::Time::FixedDelta() + 1e-4f;
  // Equal changes collapse into one entry, so two bonus balls sharing a draw would leave fewer
  // than five.
  std::set<float> changes;
  for (GameObject* extra : added) {
    const float change = extra->GetComponent<engine::Rigidbody2D>()->Velocity().x - ballVx;
    EXPECT_LE(std::fabs(change), mostChange);
    changes.insert(change);
  }
  EXPECT_EQ(changes.size(), added.size()) << "every bonus ball draws its own push";
}

TEST(MultiplierTest, OnePunchAtATimeWhileBallsStillMultiply) {
  GateBench bench(2);
  GameObject& first = bench.Drop("Ball");
  bench.StepUntilThrough(first);
  const std::uint64_t punchedAt = engine::Time::FrameCount();
  ASSERT_FALSE(bench.multiplier().CanPunch());
  GameObject& second = bench.Drop("Ball");
  bench.StepUntilThrough(second);
  EXPECT_EQ(bench.BonusBalls(), 2u) << "gates multiply whether punching or not";
  ASSERT_FALSE(bench.multiplier().CanPunch()) << "the second ball came during the first punch";

  while (!bench.multiplier().CanPunch() && engine::Time::FrameCount() < punchedAt + 60) bench.w.world.Step();
  // At 60 frames a second 0.2 s is 12 frames, and the bound leaves one over. A timer restarted by
  // the second ball would add the frames that ball took to arrive.
  EXPECT_LE(engine::Time::FrameCount() - punchedAt, 13u) << "punchTimer (0.2 s) after the first ball, not the second";
  EXPECT_EQ(bench.gate->transform().LocalScale(), Vector3::One());
}

}  // namespace
