/*
 * Covers the falling bonus trigger: when the spawner drops it, how it falls and expires, and what
 * a tap on it sets off. TriggerBench adds a canvas with a spawner to the shared bonus scene, and
 * taps go through the engine's touch input to the trigger's own button. That click raises
 * BonusBallTriggered on the hub, which the bench records and which the ball shower follows. The
 * last test sets the time scale to 0 and checks that the bonus, the offers, the spawner and a
 * falling trigger all stand still.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/BonusBallTrigger.h"
#include "game/bonus/BonusBallTriggerSpawner.h"
#include "game/bonus/BonusBench.h"
#include "game/bonus/BonusTimeManager.h"
#include "game/bonus/CatcherBonusPoint.h"
#include "game/bonus/CountDowner.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using bonus_test::BonusBench;
using engine::GameObject;
using engine::Vector2;

namespace {

// Multiples of a quarter are exact in binary, which lets the tests tell a count that reaches its
// limit from one that passes it.
constexpr float kQuarter = 0.25f;

// BonusBench plus the interface side: a canvas (1080 x 1920 reference on the 540 x 960 screen)
// with the trigger spawner stretched over it and two places high up; the trigger is a UI
// button whose click is bound to TriggerBOnus. Touch notifications are on (the canvas carries
// the TouchController).
struct TriggerBench : BonusBench {
  TriggerBench() : BonusBench(1) {
    // The button's onClick names the trigger's own id as its target, so a spawned trigger answers
    // its own click without wiring in the test.
    bench.w.WriteTemplate("BonusTrigger", R"({"objects": [{"id": "trigger", "name": "BonusTrigger",
      "components": [{"type": "RectTransform", "sizeDelta": [150, 150]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "trigger", "component": "BonusBallTrigger", "operation": "TriggerBOnus"}]},
        {"type": "BonusBallTrigger"}]}]})");
    // Both places carry a local position of 7 or -7 besides their anchored position, so a test can
    // see that the spawner takes over the two separately.
    bench.w.WriteTemplate("TriggerCanvas", R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "TouchController"}],
      "children": [{"id": "spawner", "name": "Spawner", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "BonusBallTriggerSpawner", "bonusTrigger": {"template": "BonusTrigger"},
           "transforms": [{"object": "left"}, {"object": "right"}]}],
        "children": [
          {"id": "left", "name": "Left", "position": [-7, 0, 0], "components": [{"type": "RectTransform", "anchoredPosition": [-200, 600]}]},
          {"id": "right", "name": "Right", "position": [7, 0, 0], "components": [{"type": "RectTransform", "anchoredPosition": [200, 600]}]}]}]}]})");
    // Kept as a pointer to the canvas's first child; the canvas itself is reached through its
    // parent.
    spawnerObject = &bench.w.Build("TriggerCanvas").transform().Child(0).gameObject();
  }

  BonusBallTriggerSpawner& spawner() const { return *spawnerObject->GetComponent<BonusBallTriggerSpawner>(); }
  // The live triggers under the spawner (the two places are its first children).
  std::vector<BonusBallTrigger*> Triggers() const {
    return spawnerObject->GetComponentsInChildren<BonusBallTrigger>();
  }
  // Bypasses the drawn interval. The new trigger is taken as the last one found, which relies on
  // the spawner adding it behind its existing children.
  BonusBallTrigger& SpawnOne() {
    spawner().SpawnBonus();
    return *Triggers().back();
  }
  static Vector2 Anchored(const engine::Component& c) {
    return c.GetComponent<engine::RectTransform>()->AnchoredPosition();
  }
  static Vector2 OnScreen(const engine::Component& c) {
    // Gives screen pixels, the space taps are made in, unlike Anchored, which gives canvas units.
    return c.GetComponent<engine::RectTransform>()->ScreenRect().Center();
  }

  GameObject* spawnerObject = nullptr;
};

TEST(BonusBallTriggerSpawner, DropsTheFirstTriggerInTheFirstFramePastItsDrawnIntervalAtAnAuthoredPlace) {
  TriggerBench t;
  t.Step(1);
  const float wait = t.spawner().RandomTime();
  ASSERT_GE(wait, 150.f);
  ASSERT_LE(wait, 200.f);
  // The step above may already have counted some time, so the frames still needed are worked out
  // from here.
  const float counted = t.spawner().TimeCounter();
  // The count must exceed the wait; a frame that only reaches it spawns nothing.
  const int framesToReach = static_cast<int>(std::ceil((wait - counted) / kQuarter));
  for (int i = 0; i < framesToReach; ++i) t.engine().Frame(kQuarter);
  // A spawn sets the count back to 0, so equality here can only mean that the wait was reached but
  // not passed.
  const bool reachedExactly = t.spawner().TimeCounter() == wait;
  EXPECT_EQ(t.Triggers().size(), reachedExactly ? 0u : 1u);
  if (reachedExactly) t.engine().Frame(kQuarter);
  ASSERT_EQ(t.Triggers().size(), 1u);
  EXPECT_EQ(t.spawner().TimeCounter(), 0.f);
  EXPECT_NE(t.spawner().RandomTime(), wait) << "a fresh interval is drawn";

  BonusBallTrigger& trigger = *t.Triggers().front();
  EXPECT_EQ(trigger.gameObject().ParentObject(), t.spawnerObject);
  const Vector2 at = TriggerBench::Anchored(trigger);
  const float placeY = 600;
  EXPECT_TRUE(at.x == -200.f || at.x == 200.f) << at.x;
  EXPECT_LE(at.y, placeY);
  // 200 units a second for a quarter second is 50, so the trigger stands between 550 and 600.
  EXPECT_GE(at.y, placeY - 200 * kQuarter) << "at most one frame of fall";
  EXPECT_EQ(std::abs(trigger.transform().LocalPosition().x), 7.f) << "the place's local position";
}

TEST(BonusBallTrigger, FallsAtItsSpeedAndAnUntappedOneGoesInTheFirstFrameItsAgeExceedsItsLifetime) {
  TriggerBench t;
  t.Step(1);
  // A Ref turns false once its object is destroyed, so the test can ask about the trigger after it
  // has gone, where a plain reference would dangle.
  engine::Ref<BonusBallTrigger> trigger = &t.SpawnOne();
  t.engine().Frame(kQuarter);  // its first frame
  const Vector2 start = TriggerBench::Anchored(*trigger);
  for (int i = 0; i < 4; ++i) t.engine().Frame(kQuarter);
  EXPECT_EQ(TriggerBench::Anchored(*trigger), (start - Vector2{0, 200})) << "200 canvas units a second";

  // With the 1 + 4 frames above this makes 40, and 40 x 0.25 s is exactly the 10 s lifetime. The
  // next frame takes the age past it.
  for (int i = 0; i < 35; ++i) t.engine().Frame(kQuarter);
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->TimeCounter(), BonusBallTrigger::kDefaultLifeTime) << "10 s exactly: still there";
  t.engine().Frame(kQuarter);
  EXPECT_FALSE(trigger);
  EXPECT_TRUE(t.Heard("BonusBallTriggered").empty()) << "an untapped trigger does nothing else";
}

TEST(BonusBallTrigger, ATapOnItRaisesBonusBallTriggeredOnceGoesAtOnceAndTheSpawnerShowers) {
  TriggerBench t;
  t.Step(2);
  engine::Ref<BonusBallTrigger> trigger = &t.SpawnOne();
  // Gives the new trigger a frame of its own before it is tapped.
  t.Step(1);
  const std::size_t ballsBefore = routes_test::CountActiveTagged(t.bench.w.world.scene(), "Ball");

  // The canvas is shown at half size, so the 150 unit trigger is 75 pixels high and 200 pixels
  // above its centre is well outside it.
  t.engine().touch().Tap(TriggerBench::OnScreen(*trigger) + Vector2{0, 200});  // above it
  t.Step(3);
  EXPECT_TRUE(trigger) << "a tap beside the trigger misses it";

  t.engine().touch().Tap(TriggerBench::OnScreen(*trigger));
  // Both taps are queued before a frame runs, so the trigger must not raise its action a second
  // time for the other finger.
  t.engine().touch().Tap(TriggerBench::OnScreen(*trigger));  // two fingers in the same frame
  t.Step(2);                                                  // pressed, then released: the tap
  EXPECT_FALSE(trigger);
  EXPECT_EQ(t.Heard("BonusBallTriggered").size(), 1u);
  t.Step(10);
  EXPECT_GT(routes_test::CountActiveTagged(t.bench.w.world.scene(), "Ball"), ballsBefore)
      << "the ball spawner's shower follows";
}

// The engine's button presser is what clicks the trigger: one tap is one click of its button,
// and it needs no finger notifications (a screen whose TouchController is off still takes it).
TEST(BonusBallTrigger, OneTapClicksItsButtonOnceWithOrWithoutFingerNotifications) {
  for (const bool notificationsOn : {true, false}) {
    TriggerBench t;
    // The spawner's parent is the canvas, which carries the TouchController. It is switched before
    // the first step, so the whole run happens in that state.
    t.spawnerObject->ParentObject()->GetComponent<engine::TouchController>()->SetEnabled(notificationsOn);
    t.Step(2);
    engine::Ref<BonusBallTrigger> trigger = &t.SpawnOne();
    t.Step(1);
    int clicks = 0;
    // Joins the authored TriggerBOnus binding instead of replacing it, so the click is counted and
    // the trigger still does its work.
    trigger->GetComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    t.engine().touch().Tap(TriggerBench::OnScreen(*trigger));
    t.Step(3);
    EXPECT_EQ(clicks, 1) << (notificationsOn ? "notifications on" : "notifications off");
    EXPECT_FALSE(trigger);
    EXPECT_EQ(t.Heard("BonusBallTriggered").size(), 1u);
  }
}

TEST(BonusTiming, TimeScaleZeroFreezesOffersTheRunningBonusItsFillTheSpawnerAndAFallingTrigger) {
  TriggerBench t;
  t.Step(2);
  t.DropBallInto(t.OfferedCatcher());
  engine::Ref<BonusBallTrigger> trigger = &t.SpawnOne();
  // 2 s of play, which is less than the shortest bonus and the trigger's lifetime, both 10 s.
  // Everything is therefore partway through when time stops.
  for (int i = 0; i < 8; ++i) t.engine().Frame(kQuarter);
  ASSERT_TRUE(t.timer().IsCurrentOnBonusTime());

  const float bonusCount = t.timer().TimeCounter();
  const float panelCount = t.countDowner().CurrentTimer();
  const float fill = t.panel().transform().Child(0).gameObject().GetComponent<engine::Image>()->FillAmount();
  const float spawnerCount = t.spawner().TimeCounter();
  const float age = trigger->TimeCounter();
  const Vector2 at = TriggerBench::Anchored(*trigger);
  engine::Time::SetScale(0);
  // Long enough to end the bonus, at most 20 s, and the trigger, 10 s, if either ran on real time.
  // The spawner's wait is at least 150 s, so for it the unchanged count is the proof.
  for (int i = 0; i < 400; ++i) t.engine().Frame(kQuarter);  // 100 s of real time
  EXPECT_EQ(t.timer().TimeCounter(), bonusCount);
  EXPECT_TRUE(t.Heard("BonusEnded").empty());
  EXPECT_EQ(t.countDowner().CurrentTimer(), panelCount);
  EXPECT_EQ(t.panel().transform().Child(0).gameObject().GetComponent<engine::Image>()->FillAmount(), fill);
  EXPECT_EQ(t.spawner().TimeCounter(), spawnerCount);
  ASSERT_TRUE(trigger) << "past its lifetime in real time, but not in game time";
  EXPECT_EQ(trigger->TimeCounter(), age);
  EXPECT_EQ(TriggerBench::Anchored(*trigger), at);

  engine::Time::SetScale(1);
  while (t.Heard("BonusEnded").empty()) t.engine().Frame(kQuarter);
  // One second after the bonus ends starts the wait for the next offer, yet stays far below its 30
  // s minimum.
  for (int i = 0; i < 4; ++i) t.engine().Frame(kQuarter);
  const float offerCount = t.offers().CountTimer();
  engine::Time::SetScale(0);
  // 100 s is more than the longest wait of 40 s, so an offer counting real time would have
  // appeared by now.
  for (int i = 0; i < 400; ++i) t.engine().Frame(kQuarter);
  EXPECT_EQ(t.offers().CountTimer(), offerCount) << "the wait for the next offer stands still";
  EXPECT_FALSE(t.offers().IsAnyCatcherUpgraded());
  // The scale is set on Time itself, not on this bench, so it is put back to 1 for the tests that
  // run afterwards.
  engine::Time::SetScale(1);
}

}  // namespace
