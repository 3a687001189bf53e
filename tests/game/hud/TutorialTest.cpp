/*
 * Follows the tutorial hint from the stored preference to its end: whether it shows, how it
 * pulses, and how the first tap stores the pass and shrinks it away. HintRun stands for one launch
 * of the game. Taps enter through the engine's touch input and take frames to be recognised, so
 * the tests step the world after a tap before they look at its effect. That effect is read from
 * the scene, the hint's scale, the tap subscriber count and the preference store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "HudTestWorld.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/hud/TutorialScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"

using engine::GameObject;
using engine::Vector2;
using hud_test::HudWorld;

namespace {

constexpr const char* kHint = R"({"objects": [{"name": "Hint", "components": [{"type": "TutorialScript"}]}]})";
constexpr const char* kPassedKey = "hasPassedTut";

// A run of the game as far as the hint goes: the touch controller, and the hint on its first
// frame. `stored` is what the preference store holds under the key at start (none: absent).
struct HintRun {
  HudWorld hud;
  GameObject& hint;

  explicit HintRun(std::optional<int> stored) : hint(Start(hud, stored)) { hud.world.Step(); }
  // Runs while `hint` is being initialised, so it is static and works on the world member, which
  // is declared first and already built. The preference is written before the hint is built, as
  // the hint decides on its first frame whether to stay.
  static GameObject& Start(HudWorld& hud, std::optional<int> stored) {
    if (stored) engine::Prefs::SetInt(kPassedKey, *stored);
    hud.world.Create("Input").AddComponent<engine::TouchController>();
    return hud.Build("Hint", kHint);
  }
  engine::TouchInput& touch() { return hud.world.engine().touch(); }
  bool HintAlive() { return hud.world.scene().FindObject("Hint") != nullptr; }
  // Call this only while HintAlive() is true: `hint` refers to an object that is destroyed at the
  // end of the shrink. HintAlive() searches by name and can be called at any time.
  float ScaleX() { return hint.transform().LocalScale().x; }
};

TEST(Tutorial, OnAFreshInstallTheHintPulsesBetweenItsScaleAnd1Point2) {
  HintRun run(std::nullopt);
  // Both start outside the range from 1 to 1.2, so the first sample replaces them.
  float low = 10, high = 0;
  for (int frame = 0; frame < 84; ++frame) {  // 1.4 s: one swing out and back
    run.hud.world.Step();
    low = std::min(low, run.ScaleX());
    high = std::max(high, run.ScaleX());
  }
  EXPECT_NEAR(high, 1.2f, 1e-3f);
  EXPECT_NEAR(low, 1.f, 1e-3f);
  EXPECT_TRUE(run.HintAlive());
  EXPECT_EQ(run.touch().FingerTap.Count(), 1u) << "it listens for the first tap";
  EXPECT_FALSE(engine::Prefs::HasKey(kPassedKey));
}

TEST(Tutorial, TheFirstTapAnywhereStoresThePassAndShrinksTheHintAwayIn0Point2Seconds) {
  HintRun run(std::nullopt);
  // Lets the pulse carry the hint above its own scale, so the shrink starts in the middle of a
  // swing.
  run.hud.world.Step(20);
  run.touch().Tap(Vector2(500, 900));
  run.hud.world.Step(2);  // pressed at the next input phase, a tap at the one after
  EXPECT_EQ(engine::Prefs::GetInt(kPassedKey), 1) << "stored at once";
  EXPECT_EQ(run.touch().FingerTap.Count(), 0u) << "signed off before it can be destroyed";

  run.touch().Tap(Vector2(10, 10));  // a second tap during the shrink changes nothing
  float last = run.ScaleX();
  int frames = 0;
  while (run.HintAlive() && frames < 60) {
    ASSERT_LE(run.ScaleX(), last) << "it only shrinks";
    last = run.ScaleX();
    run.hud.world.Step();
    ++frames;
  }
  EXPECT_FALSE(run.HintAlive());
  // 0.2 s is 12 frames; the range allows one fewer and two more.
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 14) << "0.2 s of shrinking, then destroyed";
  EXPECT_EQ(engine::Prefs::GetInt(kPassedKey), 1);
}

TEST(Tutorial, OnTheNextRunTheHintGoesAtOnceAndNeverHearsATap) {
  int stored = 0;
  {
    HintRun first(std::nullopt);
    first.touch().Tap(Vector2(100, 100));
    first.hud.world.Step(30);
    ASSERT_FALSE(first.HintAlive());
    // The value is carried to the second run by hand, so the test does not rely on preferences
    // outliving a world. If the key were missing, -1 would be passed on, the hint would show and
    // the checks below would fail.
    stored = engine::Prefs::GetInt(kPassedKey, -1);
  }
  HintRun next(stored);
  EXPECT_EQ(next.touch().FingerTap.Count(), 0u) << "it never listens";
  EXPECT_FALSE(next.HintAlive()) << "gone by the end of its first frame, so it is never drawn";
  next.touch().Tap(Vector2(100, 100));
  next.hud.world.Step(3);
  EXPECT_EQ(engine::Prefs::GetInt(kPassedKey), 1);
}

TEST(Tutorial, OnlyAStored1CountsAsPassed) {
  struct Case {
    std::optional<int> stored;
    bool shows;
  };
  // 2 and -1 are there to tell a comparison with 1 from a test for any value but zero.
  const Case cases[] = {{std::nullopt, true}, {0, true}, {2, true}, {-1, true}, {1, false}};
  for (const Case& c : cases) {
    HintRun run(c.stored);
    run.hud.world.Step(20);
    const std::string label = c.stored ? std::to_string(*c.stored) : "absent";
    EXPECT_EQ(run.HintAlive(), c.shows) << label;
    if (c.shows) {
      EXPECT_GT(run.ScaleX(), 1.05f) << label << ": it pulses";
      EXPECT_EQ(run.touch().FingerTap.Count(), 1u) << label;
    }
  }
}

TEST(Tutorial, TheSameFirstTapAlsoDropsBalls) {
  HudWorld hud;
  hud.AddHub();
  hud.AddBoardController();
  hud.world.Create("Input").AddComponent<engine::TouchController>();
  hud.Build("Hint", kHint);
  hud.world.Step(3);
  // No ball exists before the tap, so one found afterwards comes from it.
  ASSERT_TRUE(hud.Tagged("Ball").empty());
  hud.world.engine().touch().Tap(Vector2(270, 480));
  // Long enough for the tap to be recognised, two frames, and for the 12-frame shrink to finish.
  hud.world.Step(20);
  EXPECT_EQ(hud.world.scene().FindObject("Hint"), nullptr);
  EXPECT_FALSE(hud.Tagged("Ball").empty()) << "the board heard the tap too";
  EXPECT_EQ(engine::Prefs::GetInt(kPassedKey), 1);
}

}  // namespace
