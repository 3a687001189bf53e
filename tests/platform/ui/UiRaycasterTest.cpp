#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiFixture.h"

using engine::Graphic;
using engine::UiRaycaster;
using engine::Vector2;

namespace {

std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
  std::vector<std::string> names;
  for (const Graphic* g : graphics) names.push_back(g->gameObject().Name());
  return names;
}

// Five 100-unit squares side by side along the bottom (50 pixels each on the default screen),
// one per way a graphic can take or miss a touch, and one outside every canvas.
class UiRaycasterHits : public ui_testing::UiFixture {
 protected:
  UiRaycasterHits() {
    PlaceImage("target", {0, 0}, {100, 100});
    PlaceImage("not a target", {200, 0}, {100, 100}).SetRaycastTarget(false);
    PlaceImage("inactive", {400, 0}, {100, 100}).gameObject().SetActive(false);
    PlaceImage("disabled", {600, 0}, {100, 100}).SetEnabled(false);
    auto& loose = world.Create("no canvas");
    auto& rect = *loose.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({800, 0});
    rect.SetSizeDelta({100, 100});
    loose.AddComponent<engine::Image>();
  }
};

TEST_F(UiRaycasterHits, TakesTouchesOnlyOnLiveRaycastTargetsUnderACanvas) {
  struct Case {
    const char* what;
    Vector2 pixels;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {"inside the target", {25, 25}, {"target"}},
      {"on the target's top-right edge", {50, 50}, {"target"}},
      {"just past the target", {50.5f, 25}, {}},
      {"a graphic that is not a raycast target", {125, 25}, {}},
      {"an inactive object", {225, 25}, {}},
      {"a disabled graphic", {325, 25}, {}},
      {"a graphic outside every canvas", {425, 25}, {}},
      {"empty screen", {270, 700}, {}},
      {"below the screen", {25, -1}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(UiRaycaster::GraphicsAt(world.scene(), c.pixels)), c.hits) << c.what;
    EXPECT_EQ(UiRaycaster::IsOverInterface(world.scene(), c.pixels), !c.hits.empty()) << c.what;
  }
}

TEST_F(UiRaycasterHits, ADisabledCanvasTakesNoTouches) {
  canvas->SetEnabled(false);
  EXPECT_FALSE(UiRaycaster::IsOverInterface(world.scene(), {25, 25}));
  canvas->SetEnabled(true);
  EXPECT_TRUE(UiRaycaster::IsOverInterface(world.scene(), {25, 25}));
}

TEST_F(UiRaycasterHits, ReEnablingOrReactivatingMakesAGraphicTakeTouchesAgain) {
  auto* disabled = world.scene().FindObject("disabled");
  disabled->GetComponent<engine::Image>()->SetEnabled(true);
  EXPECT_TRUE(UiRaycaster::IsOverInterface(world.scene(), {325, 25}));

  // FindObject skips inactive objects; reach the inactive one through the canvas.
  engine::GameObject& inactive = canvas->transform().Child(2).gameObject();
  ASSERT_EQ(inactive.Name(), "inactive");
  inactive.SetActive(true);
  EXPECT_TRUE(UiRaycaster::IsOverInterface(world.scene(), {225, 25}));
}

// A panel with a button on it, the button's label, and a popup on a higher canvas overlapping
// the panel's right half.
class UiRaycasterStacking : public ui_testing::UiFixture {
 protected:
  UiRaycasterStacking() {
    panel = &PlaceImage("panel", {0, 0}, {800, 800});
    auto& buttonImage = PlaceImage("button", {100, 100}, {200, 200}, &panel->gameObject());
    button = buttonImage.gameObject().AddComponent<engine::Button>();
    PlaceImage("label", {0, 0}, {200, 100}, &buttonImage.gameObject());
    PlaceImage("sibling", {100, 100}, {50, 50}, &panel->gameObject());

    auto& popupObject = world.Create("popup canvas");
    popupCanvas = popupObject.AddComponent<engine::Canvas>();
    popupCanvas->SetSortingOrder(5);
    PlaceImage("popup", {400, 0}, {400, 800}, &popupObject);
  }
  engine::Image* panel = nullptr;
  engine::Button* button = nullptr;
  engine::Canvas* popupCanvas = nullptr;
};

TEST_F(UiRaycasterStacking, ListsHitsTopmostFirst) {
  // Canvas units (120, 120) are pixels (60, 60): sibling over label over button over panel.
  EXPECT_EQ(Names(UiRaycaster::GraphicsAt(world.scene(), {60, 60})),
            (std::vector<std::string>{"sibling", "label", "button", "panel"}));
  // The popup's canvas sorts higher, so the popup is over the panel; raising the panel's
  // canvas above it turns the order round.
  EXPECT_EQ(Names(UiRaycaster::GraphicsAt(world.scene(), {300, 100})),
            (std::vector<std::string>{"popup", "panel"}));
  canvas->SetSortingOrder(10);
  EXPECT_EQ(Names(UiRaycaster::GraphicsAt(world.scene(), {300, 100})),
            (std::vector<std::string>{"panel", "popup"}));
}

TEST_F(UiRaycasterStacking, ButtonAtFindsTheButtonOfTheTopmostGraphicOnly) {
  EXPECT_EQ(UiRaycaster::ButtonAt(world.scene(), {100, 80}), button) << "on the label";
  EXPECT_EQ(UiRaycaster::ButtonAt(world.scene(), {140, 140}), button) << "on the button";
  EXPECT_EQ(UiRaycaster::ButtonAt(world.scene(), {60, 60}), nullptr) << "the sibling covers it";
  EXPECT_EQ(UiRaycaster::ButtonAt(world.scene(), {10, 10}), nullptr) << "bare panel";
}

}  // namespace
