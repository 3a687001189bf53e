/*
 * Checks when a touch counts as being over the interface. The fixture builds a canvas with one
 * image, feeds fingers through TouchInput and steps the world so that they are processed. One test
 * taps at various points while switching the image and canvas on and off; the other moves fingers
 * after their press and shows that the answer from the press is kept until release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TouchLog.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"

using engine::Vector2;
using input_tests::TouchLog;

namespace {

// A canvas at one pixel per unit with one button-sized image, 200 x 80 px with its bottom-left
// corner at (100, 100) on screen.
class FingerOverGuiTest : public ::testing::Test {
 protected:
  FingerOverGuiTest() {
    world.Create("input").AddComponent<engine::TouchController>();
    auto& canvasObject = world.Create("canvas");
    canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
    auto& button = world.Create("button", &canvasObject);
    auto* rect = button.AddComponent<engine::RectTransform>();
    // With anchors and pivot all at the bottom-left, the anchored position is the image's own
    // corner, so it covers x from 100 to 300 and y from 100 to 180.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({100, 100});
    rect->SetSizeDelta({200, 80});
    image = button.AddComponent<engine::Image>();
  }

  // Whether a finger going down at `point` is over the interface, as its down reports.
  bool DownIsOverGui(Vector2 point) {
    touch.Tap(point);
    world.Step(2);
    log.Drain();
    // The tap's three notifications are the newest entries, so the down is third from the end,
    // whatever earlier taps left in the log. With fewer than three entries the index wraps around
    // and at() throws.
    return log.Fingers().at(log.Fingers().size() - 3).isOverGui;  // down, up, tap
  }

  // The order of these members matters: the touch reference is taken from the world, and the log
  // is built on that reference.
  testing_support::World world;
  engine::TouchInput& touch = world.engine().touch();
  TouchLog log{touch};
  engine::Canvas* canvas = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(FingerOverGuiTest, FollowsARaycastTargetUnderThePoint) {
  // The cases below depend on this exact rectangle, so a layout that differs stops the test here
  // instead of giving misleading results.
  ASSERT_EQ(image->rectTransform()->ScreenRect(), (engine::Rect{100, 100, 200, 80}));
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Vector2 point;
    bool over;
  };
  // The cases share one scene and must run in this order, as a change made by one stays until a
  // later one undoes it. The edge belongs to the image: (300, 180) is its far corner and counts,
  // while x = 301 does not.
  const std::vector<Case> cases = {
      {"inside the image", [] {}, {200, 140}, true},
      {"on its corner", [] {}, {300, 180}, true},
      {"beside it", [] {}, {301, 140}, false},
      {"far off", [] {}, {450, 800}, false},
      {"not a raycast target", [&] { image->SetRaycastTarget(false); }, {200, 140}, false},
      {"a raycast target again", [&] { image->SetRaycastTarget(true); }, {200, 140}, true},
      {"the image disabled", [&] { image->SetEnabled(false); }, {200, 140}, false},
      {"the image enabled, the canvas disabled",
       [&] {
         image->SetEnabled(true);
         canvas->SetEnabled(false);
       },
       {200, 140},
       false},
      {"the canvas enabled", [&] { canvas->SetEnabled(true); }, {200, 140}, true},
  };
  for (const Case& c : cases) {
    c.setUp();
    EXPECT_EQ(DownIsOverGui(c.point), c.over) << c.what;
  }
}

// Taken where the finger went down: a finger that began on the button stays the button's.
TEST_F(FingerOverGuiTest, IsDecidedWhereTheFingerWentDown) {
  touch.PressFinger(1, {200, 140});
  touch.PressFinger(2, {450, 800});
  // This step processes the presses while the fingers are still at their starting points. Without
  // it the moves would be fed before the downs had been decided.
  world.Step();
  touch.MoveFinger(1, {450, 800});
  // The fingers swap places, so an answer worked out again from the current position would reverse
  // both expectations.
  touch.MoveFinger(2, {200, 140});
  world.Step();
  ASSERT_EQ(touch.Fingers().size(), 2u);
  EXPECT_TRUE(touch.Fingers()[0].isOverGui);
  EXPECT_FALSE(touch.Fingers()[1].isOverGui);
  touch.ReleaseFinger(1);
  touch.ReleaseFinger(2);
  world.Step();
  // The released fingers keep their order and their original answer, although each was lifted at
  // the other's starting point.
  ASSERT_EQ(touch.ReleasedThisFrame().size(), 2u);
  EXPECT_TRUE(touch.ReleasedThisFrame()[0].isOverGui);
  EXPECT_FALSE(touch.ReleasedThisFrame()[1].isOverGui);
}

}  // namespace
