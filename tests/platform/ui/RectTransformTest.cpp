/*
 * Builds rectangles from anchors, pivot, position and size, and compares where they land in canvas
 * units and in screen pixels with values worked out by hand. The screen size and the canvas's
 * match setting fix the number of pixels per unit, so the layout table sets them before it builds
 * anything. Other tests cover blended scaling, moved and changed parents, a rectangle without a
 * canvas, and refused screen sizes. The screen size is static state, so the test of Screen itself
 * resets it at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;

namespace {

class RectTransformLayout : public ui_testing::UiFixture {
 public:
  RectTransform& Add(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 sizeDelta, engine::GameObject* parent = nullptr) {
    // Placed with empty values first, since each layout value is then set explicitly. Without a
    // parent the rectangle lies directly on the fixture's canvas.
    RectTransform& rect = Place(name, {}, {}, parent);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(sizeDelta);
    return rect;
  }
};

TEST_F(RectTransformLayout, ComputesCanvasAndScreenRectanglesForATableOfLayouts) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    float match;
    std::function<RectTransform&(RectTransformLayout&)> build;
    Rect canvasRect, screenRect;
  };
  const Vector2 mid{0.5f, 0.5f};
  // Size is the anchor span times the parent's size, plus sizeDelta. The pivot sits at the anchor
  // plus the position, and the lower-left corner is the pivot point minus pivot times size. On a
  // 1080 x 1920 unit canvas the first case gives 540 - 100 = 440 and 960 - 50 = 910, and at 540
  // pixels across the screen values are half of that.
  const Case cases[] = {
      {"centred point anchor", 540, 960, 0,
       [&](auto& t) -> RectTransform& { return t.Add("a", mid, mid, mid, {0, 0}, {200, 100}); },
       {440, 910, 200, 100}, {220, 455, 100, 50}},
      {"bottom-left with offset", 540, 960, 0,
       [&](auto& t) -> RectTransform& {
         return t.Add("a", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
       },
       {10, 20, 100, 50}, {5, 10, 50, 25}},
      {"top-right corner, pivot at the corner", 540, 960, 0,
       [&](auto& t) -> RectTransform& {
         // The pivot lands on (1080 - 10, 1920 - 10) and is the upper right corner, so the lower
         // left is 100 less each way: (970, 1810).
         return t.Add("a", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
       },
       {970, 1810, 100, 100}, {485, 905, 50, 50}},
      {"stretched with a margin", 540, 960, 0,
       [&](auto& t) -> RectTransform& { return t.Add("a", {0, 0}, {1, 1}, mid, {0, 0}, {-40, -40}); },
       {20, 20, 1040, 1880}, {10, 10, 520, 940}},
      {"top bar stretched across", 540, 960, 0,
       [&](auto& t) -> RectTransform& {
         // Anchors apart in x give the full 1080 width with nothing added. Together in y they
         // leave the height to sizeDelta, hanging down from 1920 to 1720.
         return t.Add("a", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
       },
       {0, 1720, 1080, 200}, {0, 860, 540, 100}},
      {"left half of a centred parent", 540, 960, 0,
       [&](auto& t) -> RectTransform& {
         // The parent covers 340..740 by 760..1160. Half its width and all its height make 200 x
         // 400 from its lower-left corner.
         auto& parent = t.Add("parent", mid, mid, mid, {0, 0}, {400, 400});
         return t.Add("a", {0, 0}, {0.5f, 1}, mid, {0, 0}, {0, 0}, &parent.gameObject());
       },
       {340, 760, 200, 400}, {170, 380, 100, 200}},
      {"doubled by its transform's scale about the pivot", 540, 960, 0,
       [&](auto& t) -> RectTransform& {
         auto& r = t.Add("a", mid, mid, mid, {0, 0}, {200, 100});
         // Unscaled it spans 440..640 by 910..1010. Doubling about the centre (540, 960) gives
         // 340..740 by 860..1060.
         r.transform().SetLocalScale({2, 2, 1});
         return r;
       },
       {340, 860, 400, 200}, {170, 430, 200, 100}},
      {"child of a scaled parent scales about the parent's pivot", 540, 960, 0,
       [&](auto& t) -> RectTransform& {
         auto& parent = t.Add("parent", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
         // Before scaling, the child covers 400..500 both ways. Halving distances from the
         // parent's pivot at 100 moves 400 to 100 + 300 * 0.5 = 250 and shrinks the side to 50.
         parent.transform().SetLocalScale({0.5f, 0.5f, 1});
         return t.Add("a", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}, &parent.gameObject());
       },
       {250, 250, 50, 50}, {125, 125, 25, 25}},
      {"taller screen, matching width: one unit per pixel, more units of height", 1080, 2400, 0,
       [&](auto& t) -> RectTransform& {
         return t.Add("a", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
       },
       {970, 2290, 100, 100}, {970, 2290, 100, 100}},
      {"taller screen, matching height: 1.25 pixels per unit", 1080, 2400, 1,
       [&](auto& t) -> RectTransform& { return t.Add("a", mid, mid, mid, {0, 0}, {200, 100}); },
       {332, 910, 200, 100}, {415, 1137.5f, 250, 125}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.screenWidth, c.screenHeight);
    // 0 scales by width and 1 by height. In the last case 2400 / 1920 = 1.25 pixels per unit makes
    // the canvas 864 units wide, so the left edge is 432 - 100 = 332 units, or 415 pixels.
    canvas->SetMatchWidthOrHeight(c.match);
    RectTransform& rect = c.build(*this);
    ui_testing::ExpectRectNear(rect.CanvasRect(), c.canvasRect, std::string(c.what) + " (canvas)");
    ui_testing::ExpectRectNear(rect.ScreenRect(), c.screenRect, std::string(c.what) + " (screen)");
    // Removes the topmost object this case built, taking any child with it, so the next case
    // starts with an empty canvas. It has to be immediate because no frame is stepped here, and
    // `rect` must not be used afterwards.
    world.scene().DestroyImmediate(rect.transform().Root().Child(0).gameObject());
  }
}

TEST_F(RectTransformLayout, BlendedMatchUsesTheGeometricMeanOfWidthAndHeightScales) {
  Screen::SetSize(1080, 2400);  // width scale 1, height scale 1.25
  canvas->SetMatchWidthOrHeight(0.5f);
  // sqrt(1 * 1.25) is about 1.118. A plain average would be 1.125, well outside the tolerance.
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(1.25f), 1e-5f);
  canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  canvas->SetConstantScaleFactor(2);
  // Two pixels per unit whatever the reference size: 1080 / 2 by 2400 / 2.
  ui_testing::ExpectRectNear(canvas->CanvasRect(), {0, 0, 540, 1200}, "constant pixel size");
}

TEST_F(RectTransformLayout, FollowsItsParentWhenTheParentMovesOrItIsReparented) {
  auto& parent = Add("parent", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
  auto& other = Add("other", {0, 0}, {0, 0}, {0, 0}, {600, 600}, {200, 200});
  auto& child = Add("child", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}, &parent.gameObject());
  // The child hangs in its parent's upper right corner: 100 + 200 - 50 = 250. Each later check
  // follows a change with no frame stepped between, so the rectangle has to be current as soon as
  // it is asked for.
  ui_testing::ExpectRectNear(child.CanvasRect(), {250, 250, 50, 50}, "first place");
  parent.SetAnchoredPosition({0, 0});
  ui_testing::ExpectRectNear(child.CanvasRect(), {150, 150, 50, 50}, "parent moved");
  child.transform().SetParent(&other.transform());
  // Anchors and offset are kept and now apply to the new parent: 600 + 200 - 50 = 750.
  ui_testing::ExpectRectNear(child.CanvasRect(), {750, 750, 50, 50}, "re-parented");
}

TEST(RectTransformOutsideACanvas, HasNoPlaceOnScreen) {
  testing_support::World world;
  auto& rect = *world.Create("loose").AddComponent<RectTransform>();
  EXPECT_EQ(rect.GetCanvas(), nullptr);
  EXPECT_EQ(rect.ScreenRect(), Rect{});
}

TEST(Screen, RefusesANonPositiveSizeAndKeepsTheOldOne) {
  testing_support::LogCapture log;
  // Starts from the default size whatever ran before, so that the refused calls have a known size
  // to keep.
  Screen::Reset();
  EXPECT_FALSE(Screen::SetSize(0, 800));
  EXPECT_FALSE(Screen::SetSize(800, -1));
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::Height(), Screen::kDefaultHeight);
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("0 x 800"), std::string::npos) << log.Errors()[0];
  Screen::SetSize(960, 540);
  EXPECT_EQ(Screen::Orientation(), engine::ScreenOrientation::Landscape);
  Screen::Reset();
  EXPECT_EQ(Screen::Orientation(), engine::ScreenOrientation::Portrait);
}

}  // namespace
