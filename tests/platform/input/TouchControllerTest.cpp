/*
 * Checks when finger notifications are raised: only while at least one TouchController is enabled
 * on an active object. Fingers are tracked either way, so a quiet spell affects what listeners
 * hear and not what the touch input knows. The tests switch controllers on and off, destroy them
 * or change the scene, then tap and count what reaches the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TouchLog.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "support/World.h"

using engine::Finger;
using engine::TouchController;
using input_tests::Notice;
using input_tests::TouchLog;

namespace {

class TouchControllerTest : public ::testing::Test {
 protected:
  // Taps and reports how many notifications the tap raised over its two frames.
  std::size_t NoticesOfOneTap() {
    // A tap presses in the first frame and releases in the second, so a heard tap gives three
    // notices: down, up and tap. Draining leaves the log empty for the next count.
    touch.Tap({100, 100});
    world.Step(2);
    return log.Drain().size();
  }

  testing_support::World world;
  engine::TouchInput& touch = world.engine().touch();
  // Declared last and so destroyed first: the log's destructor takes its handlers off touch, which
  // must still exist then.
  TouchLog log{touch};
};

TEST_F(TouchControllerTest, WithoutAControllerFingersAreTrackedButNothingIsRaised) {
  EXPECT_FALSE(touch.NotificationsEnabled());
  touch.Tap({100, 100});
  world.Step();
  EXPECT_EQ(touch.Fingers().size(), 1u) << "the finger list follows the fingers regardless";
  world.Step();
  EXPECT_TRUE(touch.Fingers().empty());
  ASSERT_EQ(touch.ReleasedThisFrame().size(), 1u);
  EXPECT_TRUE(touch.ReleasedThisFrame()[0].tapped);
  EXPECT_TRUE(log.Drain().empty());
}

// One controller switched through every way of going quiet and coming back.
TEST_F(TouchControllerTest, RaisesOnlyWhileAControllerIsActiveAndEnabled) {
  auto& object = world.Create("input");
  auto* controller = object.AddComponent<TouchController>();
  struct Step {
    const char* what;
    std::function<void()> act;
    std::size_t notices;
  };
  // Each row builds on the one before, so rows cannot be reordered or dropped freely.
  const std::vector<Step> steps = {
      {"enabled", [] {}, 3},
      {"disabled", [&] { controller->SetEnabled(false); }, 0},
      {"re-enabled", [&] { controller->SetEnabled(true); }, 3},
      {"object deactivated", [&] { object.SetActive(false); }, 0},
      {"object reactivated", [&] { object.SetActive(true); }, 3},
      {"a second controller, the first disabled",
       [&] {
         // The new controller arrives before the first goes off, and it alone is enough to keep
         // notices coming.
         world.Create("second").AddComponent<TouchController>();
         controller->SetEnabled(false);
       },
       3},
      {"both off", [&] { world.scene().FindObject("second")->SetActive(false); }, 0},
      {"the first back on, then destroyed",
       [&] {
         // Switched on first, so that the controller is destroyed while it counts as active; one
         // left counted would still give 3 notices.
         controller->SetEnabled(true);
         engine::DestroyImmediate(controller);
       },
       0},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(NoticesOfOneTap(), step.notices) << step.what;
  }
}

TEST_F(TouchControllerTest, AFingerPressedWhileQuietIsHeardOnceEnabled) {
  auto* controller = world.Create("input").AddComponent<TouchController>();
  controller->SetEnabled(false);
  // The down of this finger falls in a quiet frame and is not kept for later: after enabling, the
  // log gets an up and a tap with no down before them.
  touch.PressFinger(1, {100, 100});
  world.Step();
  controller->SetEnabled(true);
  touch.ReleaseFinger(1);
  world.Step();
  EXPECT_EQ(log.Drain(),
            (std::vector<Notice>{{"up", 0, {100, 100}, true, 2}, {"tap", 0, {100, 100}, true, 2}}));
}

// A handler that switches the controller off (a start screen closing) silences the rest of the
// frame's notifications at once.
TEST_F(TouchControllerTest, DisablingFromAHandlerSilencesTheRestOfTheFrame) {
  auto* controller = world.Create("input").AddComponent<TouchController>();
  // With the controller left on, this frame would raise four notices: two downs, then the up and
  // the tap of finger 1.
  touch.FingerDown.Add(controller, [controller](const Finger&) { controller->SetEnabled(false); });
  touch.PressFinger(1, {10, 10});
  touch.PressFinger(2, {20, 20});
  touch.ReleaseFinger(1);
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {10, 10}, false, 1}}))
      << "the log subscribed first, so it hears the first down; nothing after it is raised";
}

TEST_F(TouchControllerTest, ControllersOfADestroyedSceneSignOut) {
  // Scenes are loaded by their place in this list: 0 builds an object with a controller, 1 has no
  // builder and so brings no controller.
  world.engine().SetBuildList({{"with controller",
                                [] {
                                  return [](engine::Scene& scene) {
                                    scene.CreateObject("input").AddComponent<TouchController>();
                                  };
                                }},
                               {"empty", nullptr}});
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  EXPECT_TRUE(touch.NotificationsEnabled());
  EXPECT_EQ(NoticesOfOneTap(), 3u);
  ASSERT_TRUE(world.engine().LoadSceneNow(1));
  EXPECT_FALSE(touch.NotificationsEnabled());
  EXPECT_EQ(NoticesOfOneTap(), 0u);
}

}  // namespace
