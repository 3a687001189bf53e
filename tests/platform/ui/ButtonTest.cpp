/*
 * Calls the button's and image's own methods, with no fingers involved, and checks what they
 * return, which tint results and what is logged. A click goes through only while the button is
 * interactable, enabled, active together with its parents and not marked for destruction. Refused
 * clicks return false and leave the listeners uncalled.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/World.h"

using engine::Button;
using testing_support::World;

namespace {

struct OneButton {
  // Members are built in this order, and each one below uses those above: the object needs the
  // world, and the components need the object.
  World world;
  engine::GameObject& object = world.Create("buy");
  engine::Image& image = *object.AddComponent<engine::Image>();
  Button& button = *object.AddComponent<Button>();
  int clicks = 0;

  OneButton() {
    // The listener holds `this`, so a OneButton has to stay where it was built.
    button.onClick.AddListener([this] { ++clicks; });
  }
};

TEST(Button, ClickInvokesOnlyWhenInteractableEnabledAndActive) {
  OneButton b;
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and get the button through their
    // parameter.
    void (*set)(OneButton&);
    bool expectInvoked;
  };
  // Steps build on one another and must keep their order. Each undoes the previous block before
  // adding its own, so one cause at a time is tested, and destruction comes last because nothing
  // undoes it.
  const Step steps[] = {
      {"a fresh button", [](OneButton&) {}, true},
      {"not interactable", [](OneButton& t) { t.button.SetInteractable(false); }, false},
      {"interactable again", [](OneButton& t) { t.button.SetInteractable(true); }, true},
      {"component disabled", [](OneButton& t) { t.button.SetEnabled(false); }, false},
      {"enabled, object inactive",
       [](OneButton& t) {
         t.button.SetEnabled(true);
         t.object.SetActive(false);
       },
       false},
      {"parent inactive",
       [](OneButton& t) {
         t.object.SetActive(true);
         auto& parent = t.world.Create("panel");
         t.object.transform().SetParent(&parent.transform());
         parent.SetActive(false);
       },
       false},
      {"parent active again",
       [](OneButton& t) { t.object.ParentObject()->SetActive(true); }, true},
      {"marked for destruction", [](OneButton& t) { engine::Destroy(&t.button); }, false},
  };
  for (const Step& step : steps) {
    step.set(b);
    // `clicks` runs on through all the steps, so only the difference belongs to this one.
    const int before = b.clicks;
    EXPECT_EQ(b.button.Click(), step.expectInvoked) << step.what;
    EXPECT_EQ(b.clicks - before, step.expectInvoked ? 1 : 0) << step.what;
  }
}

TEST(Button, TintsItsImageWithTheDisabledColourWhenNotInteractable) {
  OneButton b;
  EXPECT_EQ(b.button.TargetGraphic(), &b.image) << "the graphic beside it by default";
  EXPECT_EQ(b.button.CurrentTint(), b.button.NormalColor());
  b.button.SetPressed(true);
  EXPECT_EQ(b.button.CurrentTint(), b.button.PressedColor());
  // The button is still set as pressed here, so this shows the disabled colour winning over the
  // pressed one.
  b.button.SetInteractable(false);
  EXPECT_EQ(b.button.CurrentTint(), b.button.DisabledColor());
  EXPECT_NE(b.button.DisabledColor(), b.button.NormalColor());
}

TEST(Image, FillAmountIsClampedAndANanIsRefused) {
  World world;
  auto& image = *world.Create("bar").AddComponent<engine::Image>();
  struct Case {
    float given, kept;
  };
  for (const Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1}, Case{-0.2f, 0}, Case{0.75f, 0.75f}}) {
    image.SetFillAmount(c.given);
    EXPECT_EQ(image.FillAmount(), c.kept) << c.given;
  }
  // The refused value must leave the 0.75 of the last case above in place, so the order of those
  // cases matters.
  image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(image.FillAmount(), 0.75f);
  ASSERT_EQ(world.log().Errors().size(), 1u);
  EXPECT_NE(world.log().Errors()[0].find("'bar'"), std::string::npos) << world.log().Errors()[0];
}

}  // namespace
