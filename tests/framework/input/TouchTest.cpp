/*
 * These tests feed fingers and keys into a simulated scene, run frames, and check which touch
 * rules, object switches and key chords fire. TouchWorld supplies the settings, the input
 * controller and the screen size, and its Events helper builds a tool whose rules write their own
 * index into a list the test owns. The order matters: rules are set up first, then one frame runs
 * so that the tool starts listening, and only then are fingers pressed. The key chord test uses a
 * bare scene and the keyboard instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/KeyEvent.h"
#include "framework/input/TouchEvent.h"
#include "framework/input/TouchSwitcher.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/math/Vector2.h"
#include "platform/render/Screen.h"
#include "support/World.h"

using Core::Input::KeyEvent;
using Core::Input::Touch;
using Core::Input::TouchEvent;
using Core::Input::TouchSwitcher;
using Area = Core::Input::Touch::ScreenAreas;
using engine::Key;
using engine::Vector2;
using remote_testing::ScriptedRemoteConfig;
using testing_support::World;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The exact middle of the screen, 540 * 0.5 = 270. The two x values below lie clearly on either
// side of it, so only tests that use this constant touch the boundary.
constexpr float kHalf = kWidth * 0.5f;
constexpr float kLeftX = 100;
constexpr float kRightX = 400;

// A scene with remote settings, a touch controller (so finger notifications are raised) and
// a 540-pixel-wide screen.
struct TouchWorld {
  // The settings are handed to the service before the RemoteConfig component is added, and both
  // components exist before any tool a test creates. The default switches the touch tools on; pass
  // false to see them remove themselves.
  explicit TouchWorld(engine::Json settings = {{"touchToolsEnabled", true}}) {
    engine::Screen::SetSize(kWidth, kHeight);
    service.SetConfig(settings);
    world.Create("RemoteConfig").AddComponent<Managers::RemoteConfig>();
    world.Create("Input").AddComponent<engine::TouchController>();
  }
  // The finger stays down after the frame, so presses add up until ReleaseFinger is called. Two
  // fingers held together need different ids.
  void Press(std::int64_t id, float x) {
    world.engine().touch().PressFinger(id, Vector2{x, 300});
    world.Step();
  }
  // Call this before the first frame. The listeners keep a reference to fired, so that list must
  // live as long as the rules can still fire.
  TouchEvent& Events(const std::vector<std::pair<int, Area>>& rules, std::vector<std::string>& fired) {
    auto* touch = world.Create("touch").AddComponent<TouchEvent>();
    touch->events.resize(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
      touch->events[i].requiredTouchCount = rules[i].first;
      touch->events[i].screenArea = rules[i].second;
      // The index is captured by value, so a rule keeps its label even if a test later inserts
      // another rule in front of it.
      touch->events[i].touchEvent.AddListener([&fired, i] { fired.push_back("rule " + std::to_string(i)); });
    }
    return *touch;
  }

  World world;
  ScriptedRemoteConfig service;
};

// Each finger-down judges the whole set of fingers: count and area of every finger.
TEST(TouchEventTest, ARuleFiresOnlyWhenTheFingerCountAndEveryFingersHalfMatch) {
  struct Case {
    const char* name;
    int required;
    Area area;
    std::vector<float> fingers;  // x of each finger, pressed in turn, each held
    std::vector<int> firesAfter;  // 1-based finger-downs after which the rule fired
  };
  // The centre x of 270 appears with both halves because it belongs to each of them. In the exact
  // count case the rule wants one finger: the downs see 1, 2 and 3 fingers in turn, so only the
  // first fires.
  const std::vector<Case> cases = {
      {"two on the right", 2, Area::Right, {kRightX, kRightX}, {2}},
      {"second on the left spoils the right", 2, Area::Right, {kRightX, kLeftX}, {}},
      {"two on the left", 2, Area::Left, {kLeftX, kLeftX}, {2}},
      {"middle line is left", 1, Area::Left, {kHalf}, {1}},
      {"middle line is right", 1, Area::Right, {kHalf}, {1}},
      {"left finger is not right", 1, Area::Right, {kLeftX}, {}},
      {"anywhere, any half", 2, Area::All, {kLeftX, kRightX}, {2}},
      {"count is exact", 1, Area::All, {kLeftX, kRightX, kRightX}, {1}},
      {"no fingers wanted never matches a down", 0, Area::All, {kLeftX}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchWorld t;
    std::vector<std::string> fired;
    t.Events({{c.required, c.area}}, fired);
    // The tool subscribes to finger notifications during this frame; a finger pressed earlier
    // would go unheard.
    t.world.Step();
    std::vector<int> firedAfter;
    for (std::size_t i = 0; i < c.fingers.size(); ++i) {
      // Comparing the size before and after one press ties a firing to that finger-down. The
      // recorded number is the loop index plus one, to match firesAfter.
      const std::size_t before = fired.size();
      t.Press(static_cast<std::int64_t>(i), c.fingers[i]);
      if (fired.size() > before) firedAfter.push_back(static_cast<int>(i + 1));
    }
    EXPECT_EQ(firedAfter, c.firesAfter);
  }
}

// The press at x 100 is one finger on the left, so the rules for any half and for the left fire
// and the right one does not. The rule inserted at position 1 also matches but has nothing to
// call, and the labels of those behind it do not shift.
TEST(TouchEventTest, EveryMatchingRuleFiresInArrayOrderAndARuleWithoutListenersIsSkipped) {
  TouchWorld t;
  std::vector<std::string> fired;
  TouchEvent& touch = t.Events({{1, Area::All}, {1, Area::Left}, {1, Area::Right}, {1, Area::Left}}, fired);
  touch.events.insert(touch.events.begin() + 1, TouchEvent::Event{1, {}, Area::All});  // no listeners
  t.world.Step();
  t.Press(0, kLeftX);
  EXPECT_EQ(fired, (std::vector<std::string>{"rule 0", "rule 1", "rule 3"}));
}

// A finger that goes down and comes off between two frames (a quick tap on a phone, a click)
// counts as on the screen for its own finger-down, from every source that can do that.
TEST(TouchEventTest, AFingerPressedAndReleasedWithinOneFrameStillMatchesItsRule) {
  struct Case {
    const char* name;
    bool holdOneFirst;  // a finger on the left held down from an earlier frame
    // A plain function pointer, so the feeding lambdas can capture nothing and must work through
    // the input object they are given.
    void (*feed)(engine::TouchInput&);
    std::vector<std::string> fired;
  };
  const std::vector<Case> cases = {
      {"a touch-screen tap", false, [](engine::TouchInput& in) {
         in.TouchDown(7, {kLeftX, 300});
         in.TouchUp(7, {kLeftX, 300});
       }, {"rule 0"}},
      {"a mouse click", false, [](engine::TouchInput& in) {
         in.SetMouse({kLeftX, 300}, true);
         in.SetMouse({kLeftX, 300}, false);
       }, {"rule 0"}},
      {"an injected press and release", false, [](engine::TouchInput& in) {
         in.PressFinger(3, {kLeftX, 300});
         in.ReleaseFinger(3);
       }, {"rule 0"}},
      {"two quick taps: each down sees the one finger left after the last press", false,
       [](engine::TouchInput& in) {
         in.TouchDown(1, {kLeftX, 300});
         in.TouchUp(1, {kLeftX, 300});
         in.TouchDown(2, {kLeftX, 300});
         in.TouchUp(2, {kLeftX, 300});
       }, {"rule 0", "rule 0"}},
      {"a second finger tapped beside a held one", true, [](engine::TouchInput& in) {
         in.TouchDown(2, {kLeftX, 300});
         in.TouchUp(2, {kLeftX, 300});
       }, {"rule 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchWorld t;
    std::vector<std::string> fired;
    // Rule 0 wants one finger on the left and rule 1 wants two, so the label that is heard shows
    // how many fingers the down was judged with.
    t.Events({{1, Area::Left}, {2, Area::Left}}, fired);
    t.world.Step();
    engine::TouchInput& input = t.world.engine().touch();
    if (c.holdOneFirst) {
      t.Press(1, kLeftX);
      // Pressing the held finger fires rule 0 by itself; that entry is dropped so that only the
      // quick tap is measured.
      fired.clear();
    }
    c.feed(input);
    t.world.Step();
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(input.Fingers().size(), c.holdOneFirst ? 1u : 0u)
        << "the quick finger is gone once the frame is over";
  }
}

// A listener that destroys the tool at once (the immediate form) ends the tool's work there:
// neither the rest of that rule's list nor a later matching rule runs for a destroyed tool.
TEST(TouchEventTest, AListenerThatDestroysTheToolAtOnceEndsTheRulesWalk) {
  struct Case {
    const char* name;
    bool destroyObject;  // the tool's object, or the tool alone
  };
  for (const Case c : {Case{"its object", true}, Case{"the tool alone", false}}) {
    SCOPED_TRACE(c.name);
    TouchWorld t;
    std::vector<std::string> fired;
    TouchEvent& touch = t.Events({{1, Area::All}, {1, Area::All}}, fired);
    // This runs second, after the listener that Events added. It records its entry before
    // destroying the tool, because the listener list belongs to that tool and nothing in it may be
    // relied on afterwards.
    touch.events[0].touchEvent.AddListener([&touch, &fired, c] {
      fired.push_back("destroy");
      if (c.destroyObject) engine::DestroyImmediate(&touch.gameObject());
      else engine::DestroyImmediate(&touch);
    });
    touch.events[0].touchEvent.AddListener([&fired] { fired.push_back("after"); });
    t.world.Step();
    t.Press(0, kLeftX);
    EXPECT_EQ(fired, (std::vector<std::string>{"rule 0", "destroy"}));
    // With the first finger lifted, the next press is again a single finger and would match both
    // rules if the tool were still listening.
    t.world.engine().touch().ReleaseFinger(0);
    t.Press(1, kLeftX);
    EXPECT_EQ(fired.size(), 2u) << "a destroyed tool hears no more fingers";
  }
}

TEST(TouchSwitcherTest, AMatchFlipsTheObjectAndASecondMatchFlipsItBack) {
  TouchWorld t;
  engine::GameObject& target = t.world.Create("target");
  auto* switcher = t.world.Create("switcher").AddComponent<TouchSwitcher>();
  // The second rule matches every time the first does but has no target, so it yields the warning
  // checked below without stopping the first rule from switching.
  switcher->switchers = {{1, &target, Area::All}, {1, nullptr, Area::All}};
  t.world.Step();
  t.Press(0, kLeftX);
  EXPECT_FALSE(target.ActiveSelf());
  EXPECT_EQ(t.world.log().Warnings(),
            std::vector<std::string>{"TouchSwitcher on switcher: rule 1 has no object to switch"});
  // Without this release the next press would make two fingers, and a rule that wants exactly one
  // would not match.
  t.world.engine().touch().ReleaseFinger(0);
  t.world.Step();
  t.Press(1, kRightX);
  EXPECT_TRUE(target.ActiveSelf());
}

TEST(TouchToolsTest, TheRemoteSwitchRemovesTheToolsBeforeTheyListenAndADestroyedToolIsNeverCalled) {
  TouchWorld off(engine::Json{{"touchToolsEnabled", false}});
  std::vector<std::string> fired;
  TouchEvent& touch = off.Events({{1, Area::All}}, fired);
  // A Ref turns false once its component is destroyed, so it can be tested after the frames below,
  // when the plain reference may no longer be used.
  engine::Ref<TouchEvent> alive = &touch;
  engine::GameObject& target = off.world.Create("target");
  off.world.Create("switcher").AddComponent<TouchSwitcher>()->switchers = {{1, &target, Area::All}};
  off.world.Step(2);
  off.Press(0, kLeftX);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(target.ActiveSelf());
  EXPECT_FALSE(alive) << "the component removed itself";
  EXPECT_NE(off.world.scene().FindObject("touch"), nullptr) << "and only itself, not its object";
  // Zero handlers covers both tools: neither the TouchEvent nor the TouchSwitcher is subscribed.
  EXPECT_EQ(off.world.engine().touch().FingerDown.Count(), 0u);

  TouchWorld on;
  std::vector<std::string> onFired;
  TouchEvent& live = on.Events({{1, Area::All}}, onFired);
  on.world.Step();
  EXPECT_EQ(on.world.engine().touch().FingerDown.Count(), 1u);
  // This is the deferred form of destruction, so a frame has to run before the handler count is
  // checked.
  engine::Destroy(&live);
  on.world.Step();
  EXPECT_EQ(on.world.engine().touch().FingerDown.Count(), 0u) << "its handler left with it";
  on.Press(0, kLeftX);
  EXPECT_TRUE(onFired.empty());
}

// Key chords: the frame a key of the chord is let go while the rest are held (or let go too).
TEST(KeyEventTest, AChordFiresOnceWhenItsFirstKeyIsReleasedWithTheOthersStillHeld) {
  using Steps = std::vector<std::vector<std::pair<Key, bool>>>;  // key changes fed before each frame
  struct Case {
    const char* name;
    std::vector<Key> chord;
    Steps steps;
    std::vector<int> firesOn;  // frames (0-based) in which the chord fired
  };
  // A press and release fed before the same frame still count as a tap, so the F5 chord fires in
  // frame 0. Letting go of A alone fires nothing when shift was never down, and a chord without
  // keys never fires.
  const std::vector<Case> cases = {
      {"release A while shift held", {Key::LeftShift, Key::A},
       {{{Key::LeftShift, true}}, {{Key::A, true}}, {{Key::A, false}}, {{Key::LeftShift, false}}}, {2}},
      {"release shift while A held", {Key::LeftShift, Key::A},
       {{{Key::LeftShift, true}, {Key::A, true}}, {{Key::LeftShift, false}}, {{Key::A, false}}}, {1}},
      {"both let go together", {Key::LeftShift, Key::A},
       {{{Key::LeftShift, true}, {Key::A, true}}, {{Key::LeftShift, false}, {Key::A, false}}}, {1}},
      {"only A held and released", {Key::LeftShift, Key::A}, {{{Key::A, true}}, {{Key::A, false}}}, {}},
      {"single key tap in one frame", {Key::F5}, {{{Key::F5, true}, {Key::F5, false}}, {}}, {0}},
      {"empty chord", {}, {{{Key::A, true}}, {{Key::A, false}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto* keyEvent = world.Create("keys").AddComponent<KeyEvent>();
    keyEvent->keys = c.chord;
    int frame = 0;
    std::vector<int> fired;
    // The listener reads the loop counter by reference, so it records the frame being run at the
    // moment the chord fires.
    keyEvent->keyPress.AddListener([&] { fired.push_back(frame); });
    for (; frame < static_cast<int>(c.steps.size()); ++frame) {
      for (auto [key, down] : c.steps[frame]) world.engine().keyboard().SetKey(key, down);
      world.Step();
    }
    EXPECT_EQ(fired, c.firesOn);
  }
}

}  // namespace
