/*
 * Feeds presses, moves and releases into the engine's touch input, steps the world so that they
 * are handled, and checks which buttons were clicked or still read as pressed. A click needs the
 * finger to go down on a button and come off over that same button while it can be clicked. Touch
 * calls made between two steps are handled together in the next one, so where a test places its
 * steps is part of what it checks. Each test gets a new fixture, but cases looped over inside one
 * test share its buttons and counters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/TouchController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonPresser.h"
#include "platform/ui/UiFixture.h"

using engine::Button;
using engine::Vector2;

namespace {

// Two buttons along the bottom of the screen: "buy" over pixels (0..100, 0..100) and "sell"
// over (200..300, 0..100), each counting its clicks, with bare screen between and above them.
// There is no TouchController: buttons are pressed whether or not finger notifications are on.
class ButtonPresserTest : public ui_testing::UiFixture {
 protected:
  // Screen pixels, as the touch calls take them.
  static constexpr Vector2 kOnBuy{50, 50};
  static constexpr Vector2 kOnSell{250, 50};
  static constexpr Vector2 kBare{150, 500};

  // Positions here are in canvas units, two to a pixel: 400 units puts sell's left edge at pixel
  // 200, and a 200 unit side is 100 pixels.
  ButtonPresserTest() {
    buy = &AddButton("buy", {0, 0}, buyClicks);
    sell = &AddButton("sell", {400, 0}, sellClicks);
  }

  // The listener keeps a reference to `clicks`, so the counter has to be alive whenever this
  // button may be clicked.
  Button& AddButton(const std::string& name, Vector2 min, int& clicks) {
    auto& button = *PlaceImage(name, min, {200, 200}).gameObject().AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }
  engine::TouchInput& touch() { return world.engine().touch(); }
  // Presses the presser is still tracking; it has to be back at 0 once the fingers are up.
  std::size_t Holds() { return world.engine().buttonPresser().HoldCount(); }

  Button* buy = nullptr;
  Button* sell = nullptr;
  int buyClicks = 0;
  int sellClicks = 0;
};

TEST_F(ButtonPresserTest, AFingerThatGoesDownAndComesOffOnOneButtonClicksItOnce) {
  struct Case {
    const char* what;
    std::function<void()> play;
    int buyClicks, sellClicks;
  };
  // Each `play` must lift whatever it put down and step afterwards, since the next case goes on
  // with the same world.
  const Case cases[] = {
      {"a tap on buy", [this] { touch().Tap(kOnBuy); world.Step(3); }, 1, 0},
      {"held a second, wandering within buy",
       [this] {
         // From (50, 50) to (90, 10) is still inside buy's 0..100 square, so neither the movement
         // nor the 60 frames of holding may cost the click.
         touch().PressFinger(1, kOnBuy);
         world.Step(30);
         touch().MoveFinger(1, {90, 10});
         world.Step(30);
         touch().ReleaseFinger(1);
         world.Step();
       },
       1, 0},
      {"the mouse pressed and let go before one frame",
       [this] {
         // Down and up both arrive before the step, so the button is never seen held between
         // frames and the click must still come through.
         touch().SetMouse(kOnSell, true);
         touch().SetMouse(kOnSell, false);
         world.Step();
       },
       0, 1},
      {"a touch-screen finger",
       [this] {
         touch().TouchDown(4, kOnSell);
         world.Step();
         touch().TouchUp(4, kOnSell);
         world.Step();
       },
       0, 1},
      {"down on buy, off over bare screen",
       [this] {
         touch().PressFinger(1, kOnBuy);
         world.Step();
         // Move and release fall in the same frame, so the place where the finger came off has to
         // count, not where the last frame saw it.
         touch().MoveFinger(1, kBare);
         touch().ReleaseFinger(1);
         world.Step();
       },
       0, 0},
      {"down on buy, off over sell",
       [this] {
         touch().PressFinger(1, kOnBuy);
         world.Step();
         // Ends on a button, but not the one it went down on, so neither is clicked.
         touch().MoveFinger(1, kOnSell);
         touch().ReleaseFinger(1);
         world.Step();
       },
       0, 0},
      {"down on bare screen, off over buy",
       [this] {
         touch().PressFinger(1, kBare);
         world.Step();
         // Sliding onto a button is no press: the hold is decided where the finger goes down.
         touch().MoveFinger(1, kOnBuy);
         touch().ReleaseFinger(1);
         world.Step();
       },
       0, 0},
  };
  for (const Case& c : cases) {
    // Both buttons live through all the cases, so the counts start again for each.
    buyClicks = sellClicks = 0;
    c.play();
    EXPECT_EQ(buyClicks, c.buyClicks) << c.what;
    EXPECT_EQ(sellClicks, c.sellClicks) << c.what;
    EXPECT_FALSE(buy->Pressed() || sell->Pressed()) << c.what << ": nothing is held afterwards";
    EXPECT_EQ(Holds(), 0u) << c.what;
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(ButtonPresserTest, AButtonReadsPressedWhileAFingerHoldsItAndTheTapIsClickedOnceWithAController) {
  // Adds the controller the fixture leaves out, so that finger notifications and button presses
  // run side by side on the same finger.
  world.Create("input").AddComponent<engine::TouchController>();
  int tapsHeard = 0;
  touch().FingerTap.Add([&tapsHeard](const engine::Finger&) { ++tapsHeard; });
  touch().PressFinger(1, kOnBuy);
  world.Step();
  EXPECT_TRUE(buy->Pressed());
  EXPECT_EQ(buy->CurrentTint(), buy->PressedColor());
  EXPECT_FALSE(sell->Pressed());
  EXPECT_EQ(buyClicks, 0) << "a press alone clicks nothing";
  touch().ReleaseFinger(1);
  world.Step();
  EXPECT_FALSE(buy->Pressed());
  // The release is both a tap notification and a button click, and having both must not make two
  // clicks.
  EXPECT_EQ(buyClicks, 1);
  EXPECT_EQ(tapsHeard, 1) << "the finger notifications go on as before";
}

TEST_F(ButtonPresserTest, AButtonThatCannotBeClickedWhenTheFingerComesOffIsNotClicked) {
  struct Case {
    const char* what;
    std::function<void(Button&)> before, during;
  };
  // `before` runs ahead of the press, `during` between the press frame and the release, so each
  // case blocks the click at one known moment.
  const Case cases[] = {
      {"not interactable from the start", [](Button& b) { b.SetInteractable(false); }, [](Button&) {}},
      {"made not interactable mid-press", [](Button&) {}, [](Button& b) { b.SetInteractable(false); }},
      {"disabled mid-press", [](Button&) {}, [](Button& b) { b.SetEnabled(false); }},
      {"its object deactivated mid-press", [](Button&) {}, [](Button& b) { b.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    // Each case switches the button off in its own way, so all three switches are put back, or an
    // earlier case would hide what the next one tests.
    buy->SetInteractable(true);
    buy->SetEnabled(true);
    buy->gameObject().SetActive(true);
    buyClicks = 0;
    c.before(*buy);
    touch().PressFinger(1, kOnBuy);
    world.Step();
    c.during(*buy);
    touch().ReleaseFinger(1);
    world.Step();
    EXPECT_EQ(buyClicks, 0) << c.what;
    // Refusing the click must still let go of the hold.
    EXPECT_EQ(Holds(), 0u) << c.what;
  }
}

TEST_F(ButtonPresserTest, AButtonDestroyedMidPressIsForgottenAndItsSuccessorIsNotClicked) {
  touch().PressFinger(1, kOnBuy);
  world.Step();
  // Without a hold in place the rest of the test would prove nothing, so it stops here.
  ASSERT_EQ(Holds(), 1u);
  engine::Destroy(&buy->gameObject());
  // `buy` points to a destroyed button from here on. The checks below use only the counters and
  // the successor.
  world.Step();  // destroyed at the flush point
  int successorClicks = 0;
  Button& successor = AddButton("new buy", {0, 0}, successorClicks);
  // Gives the successor a whole frame under the finger that is still down, the moment at which it
  // could wrongly take over the press.
  world.Step();
  touch().ReleaseFinger(1);
  world.Step();
  EXPECT_EQ(buyClicks, 0);
  EXPECT_EQ(successorClicks, 0) << "the finger held the old button, not whatever stands there now";
  EXPECT_FALSE(successor.Pressed());
  EXPECT_EQ(Holds(), 0u);
}

TEST_F(ButtonPresserTest, TwoFingersEachPressTheirOwnButton) {
  touch().PressFinger(1, kOnBuy);
  touch().PressFinger(2, kOnSell);
  world.Step();
  EXPECT_TRUE(buy->Pressed());
  EXPECT_TRUE(sell->Pressed());
  touch().ReleaseFinger(2);
  world.Step();
  EXPECT_EQ(sellClicks, 1);
  EXPECT_EQ(buyClicks, 0) << "finger 1 is still down";
  EXPECT_TRUE(buy->Pressed());
  EXPECT_FALSE(sell->Pressed());
  touch().ReleaseFinger(1);
  world.Step();
  EXPECT_EQ(buyClicks, 1);

  // Two fingers on one button: it stays pressed until the last lets go, and each release over
  // it is a click of its own.
  touch().PressFinger(1, kOnBuy);
  // (60, 60) is inside buy too, so both fingers hold the same button.
  touch().PressFinger(2, {60, 60});
  world.Step();
  touch().ReleaseFinger(1);
  world.Step();
  EXPECT_TRUE(buy->Pressed()) << "finger 2 still holds it";
  // One click from the first half of the test and one from finger 1's release just now.
  EXPECT_EQ(buyClicks, 2);
  touch().MoveFinger(2, kBare);
  touch().ReleaseFinger(2);
  world.Step();
  EXPECT_FALSE(buy->Pressed());
  EXPECT_EQ(buyClicks, 2) << "finger 2 came off elsewhere";
}

TEST_F(ButtonPresserTest, APanelOnACanvasStackedAboveTakesTheFingerAndTheButtonBelowIsNotPressed) {
  auto& popupObject = world.Create("popup canvas");
  auto* popup = popupObject.AddComponent<engine::Canvas>();
  // 300 units cover pixels 0..150, which takes in the tap point (50, 50). The panel has no Button,
  // yet its image is enough to stop the finger.
  PlaceImage("panel", {0, 0}, {300, 300}, &popupObject);  // over buy
  struct Case {
    int popupOrder;
    int clicks;
    const char* what;
  };
  const Case cases[] = {
      {5, 0, "the popup sorts higher"},
      {0, 0, "a tie: the later canvas (the popup) is on top"},
      {-1, 1, "the popup sorts lower"},
  };
  // Only the sorting order changes between cases, so the click in the last one shows that stacking
  // decides, not the mere presence of the panel.
  for (const Case& c : cases) {
    popup->SetSortingOrder(c.popupOrder);
    buyClicks = 0;
    touch().Tap(kOnBuy);
    world.Step(2);
    EXPECT_EQ(buyClicks, c.clicks) << c.what;
  }
}

TEST_F(ButtonPresserTest, AMouseClickedAgainWithinOneFrameIsTwoPresses) {
  // The same finger id goes down, up and down again before one input phase: the first press
  // clicks and the second one holds the button.
  touch().SetMouse(kOnBuy, true);
  touch().SetMouse(kOnBuy, false);
  touch().SetMouse(kOnBuy, true);
  world.Step();
  // All three mouse changes are handled in this one step, in order. Keeping only the latest state
  // would show a held button and lose the first click.
  EXPECT_EQ(buyClicks, 1);
  EXPECT_TRUE(buy->Pressed());
  EXPECT_EQ(Holds(), 1u);
  touch().SetMouse(kOnBuy, false);
  world.Step();
  EXPECT_EQ(buyClicks, 2);
  EXPECT_EQ(Holds(), 0u);
}

// A click list can ask which finger clicked: the one that let go on the button, even when other
// fingers come off elsewhere in the same frame; a click made in code has none.
TEST_F(ButtonPresserTest, DuringAClickTheClickingFingerIsTheOneThatLetGoOnTheButton) {
  std::vector<std::pair<std::int64_t, Vector2>> seen;
  int withoutFinger = 0;
  // Runs beside the fixture's own counting listener. It copies the id and position out, because
  // the finger is only on offer while the click runs.
  buy->onClick.AddListener([this, &seen, &withoutFinger] {
    const engine::Finger* finger = world.engine().buttonPresser().ClickingFinger();
    if (finger) seen.emplace_back(finger->sourceId, finger->screenPosition);
    else ++withoutFinger;
  });
  // The releases come in the order 2, 3, 1 on the first pass and 1, 2, 3 on the second. Taking the
  // first or the last finger to come off would therefore give a wrong id in at least one pass.
  for (const std::int64_t bareFirst : {0, 1}) {
    touch().PressFinger(1, kBare);
    touch().PressFinger(2, kOnBuy);
    touch().PressFinger(3, kBare);
    world.Step();
    if (bareFirst) touch().ReleaseFinger(1);
    touch().ReleaseFinger(2);
    touch().ReleaseFinger(3);
    if (!bareFirst) touch().ReleaseFinger(1);
    world.Step();
  }
  // One entry for each pass, both naming finger 2 at the place where it let go.
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, Vector2>>{{2, kOnBuy}, {2, kOnBuy}}));
  EXPECT_EQ(world.engine().buttonPresser().ClickingFinger(), nullptr) << "only while the click runs";
  EXPECT_TRUE(buy->Click());
  EXPECT_EQ(withoutFinger, 1) << "a click in code comes from no finger";
}

}  // namespace
