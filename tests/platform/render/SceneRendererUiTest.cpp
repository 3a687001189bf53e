/*
 * Draws canvas images, buttons and text into an offscreen picture and checks the pixels that come
 * out. A test places objects under a canvas, calls Render, then samples single pixels or takes the
 * box of every pixel of a hue. GoogleTest builds a new fixture for each test, so world, canvas and
 * renderer settings carry over between renders of one test but not between tests. Loops that add
 * an object per case therefore destroy it before the next one. Without a camera the UI lies over a
 * plain known colour, which is what "nothing drawn here" is compared with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"
#include "support/TempFolder.h"

using engine::Color;
using engine::Image;
using engine::Vector2;
using render_testing::Near;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
const Color kNone = engine::SceneRenderer::kNoCameraBackground;  // no camera: the UI over this

// A canvas with a 1080 x 1920 reference on the 540 x 960 screen: a canvas unit is half a pixel.
class UiRendering : public render_testing::RenderFixture {
 protected:
  // The world belongs to the base class, so it is already built when this initialiser creates the
  // canvas in it. The reference points at a component held by an object of that world and must not
  // be used once that object is destroyed.
  UiRendering() : canvas(*world.Create("canvas").AddComponent<engine::Canvas>()) {}

  // A UI object whose rectangle spans `min` to `min + size` in canvas units (y up).
  engine::GameObject& Place(const std::string& name, Vector2 min, Vector2 size, engine::GameObject* parent = nullptr) {
    // With both anchors and the pivot at zero, the anchored position is the bottom-left corner
    // measured from the parent's bottom-left corner, and the size delta is the whole size. Min
    // {100, 200} with size {400, 200} spans x 100 to 500 and y 200 to 400. Under another parent,
    // `min` counts from that parent's corner, not the canvas's.
    auto& object = world.Create(name, parent ? parent : &canvas.gameObject());
    auto& rect = *object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(min);
    rect.SetSizeDelta(size);
    return object;
  }
  Image& PlaceImage(const std::string& name, Vector2 min, Vector2 size, Color color,
                    engine::GameObject* parent = nullptr) {
    auto& image = *Place(name, min, size, parent).AddComponent<Image>();
    image.SetColor(color);
    return image;
  }
  // The pixel at canvas point (x, y): canvas units are half pixels, y up.
  Color AtCanvas(float x, float y) const {
    // Canvas (300, 102) becomes column 150, row 960 - 51 = 909. Keep y above 0 and x below 1080: y
    // = 0 would give row 960, one past the last row.
    return Pixel(static_cast<int>(x / 2), static_cast<int>(960 - y / 2));
  }

  engine::Canvas& canvas;
};

// With stamps (the software renderer's default) rectangles are tiles of a slab of their
// colour; without, one tinted quad. Both must cover exactly the rectangle.
TEST_F(UiRendering, AnImageFillsItsRectangleAndNothingOutside) {
  // 200 x 100 pixels with its bottom-left corner at pixel (50, 100) from the bottom.
  PlaceImage("panel", {100, 200}, {400, 200}, kRed);
  // The same image is rendered twice, so only the way of drawing differs between the passes. In
  // pixels it covers columns 50 to 249 and, from the bottom, rows 100 to 199; the probes sit on
  // the outermost pixels and on their direct neighbours, so an error of one pixel fails.
  for (const bool stamps : {true, false}) {
    SCOPED_TRACE(stamps ? "with stamps" : "without stamps");
    renderer.SetStampsEnabled(stamps);
    const engine::RenderStats& stats = Render();
    EXPECT_EQ(stats.items, 1);
    EXPECT_TRUE(Near(Pixel(50, 959 - 100), kRed)) << "bottom-left pixel";
    EXPECT_TRUE(Near(Pixel(249, 959 - 199), kRed)) << "top-right pixel";
    EXPECT_TRUE(Near(Pixel(49, 959 - 150), kNone)) << "left of it";
    EXPECT_TRUE(Near(Pixel(250, 959 - 150), kNone)) << "right of it";
    EXPECT_TRUE(Near(Pixel(150, 959 - 99), kNone)) << "below it";
    EXPECT_TRUE(Near(Pixel(150, 959 - 200), kNone)) << "above it";
  }
}

TEST_F(UiRendering, AScreenWidePanelIsFilledEdgeToEdge) {
  // Half transparency is what makes an overlap visible: a pixel covered twice would keep only a
  // quarter of the background instead of half, while a gap would keep all of it.
  auto& panel = PlaceImage("panel", {0, 0}, {1080, 1920}, {0, 0, 1, 0.5f});
  panel.SetSpriteName("rounded");
  Render();
  // The expected colour is mixed from the background, so the test still holds if the background
  // constant changes.
  const Color half = Color::Lerp(kNone, kBlue, 0.5f);
  for (const SDL_Point p : {SDL_Point{270, 480}, SDL_Point{63, 700}, SDL_Point{64 * 5, 64 * 9}, SDL_Point{539, 480}})
    EXPECT_TRUE(Near(Pixel(p.x, p.y), half, 4)) << "tiles neither gap nor overlap at " << p.x << ", " << p.y << ": "
                                              << render_testing::Describe(Pixel(p.x, p.y));
  EXPECT_TRUE(Near(Pixel(1, 1), kNone)) << "the rounded corner";
}

TEST_F(UiRendering, BuiltInSpriteNamesRoundTheCorners) {
  struct Case {
    const char* sprite;
    // Canvas (106, 106) is pixel column 53, three columns in from the image's left edge at 50, and
    // row 907, two rows above its last row, 909. A square corner covers it and a rounded one
    // leaves it out.
    bool cornerCovered;     // a point 6 canvas units in from the corner
    bool edgeMiddleCovered;  // the middle of the short side, 4 units in
  };
  const std::vector<Case> cases = {
      {"", true, true}, {"rounded", false, true}, {"pill", false, true}, {"circle", false, true}};
  for (const bool stamps : {true, false}) {
    renderer.SetStampsEnabled(stamps);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("sprite '") + c.sprite + (stamps ? "' with stamps" : "' without stamps"));
      auto& image = PlaceImage("image", {100, 100}, {400, 200}, kRed);
      image.SetSpriteName(c.sprite);
      Render();
      EXPECT_TRUE(Near(AtCanvas(300, 200), kRed)) << "centre";
      EXPECT_TRUE(Near(AtCanvas(300, 102), kRed)) << "the bottom edge's middle";
      EXPECT_EQ(Near(AtCanvas(106, 106), kRed), c.cornerCovered);
      EXPECT_EQ(Near(AtCanvas(104, 200), kRed), c.edgeMiddleCovered);
      EXPECT_TRUE(Near(AtCanvas(300, 97), kNone)) << "just below";
      // The next case puts its image in the same place. If this one stayed, its square corners
      // would show through the rounded corners of the next and the corner check would fail.
      engine::DestroyImmediate(&image.gameObject());
    }
  }
  // An image name that cannot be found is logged as a warning, so an empty log shows that these
  // names, the empty one included, were not looked up in vain.
  EXPECT_TRUE(world.log().Warnings().empty());
}

TEST_F(UiRendering, ABarFilledHalfwayShowsTheHalfOnItsOriginSide) {
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    Vector2 shown, hidden;  // canvas points
  };
  // The bar spans 100 to 500 across and 100 to 300 up, so half of it ends at x = 300 or y = 200.
  // Each pair of points lies on either side of that line, and swapping the origin swaps which one
  // is shown.
  const std::vector<Case> cases = {
      {Image::FillMethod::Horizontal, Image::FillOrigin::Left, {150, 200}, {450, 200}},
      {Image::FillMethod::Horizontal, Image::FillOrigin::Right, {450, 200}, {150, 200}},
      {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, {300, 130}, {300, 270}},
      {Image::FillMethod::Vertical, Image::FillOrigin::Top, {300, 270}, {300, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                 std::to_string(static_cast<int>(c.origin)));
    auto& bar = PlaceImage("bar", {100, 100}, {400, 200}, kRed);
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(c.method);
    bar.SetFillOrigin(c.origin);
    bar.SetFillAmount(0.5f);
    Render();
    EXPECT_TRUE(Near(AtCanvas(c.shown.x, c.shown.y), kRed));
    EXPECT_TRUE(Near(AtCanvas(c.hidden.x, c.hidden.y), kNone));
    engine::DestroyImmediate(&bar.gameObject());
  }
}

TEST_F(UiRendering, AHorizontalFillCutsARoundedBarStraightAtItsAmount) {
  // Neither fill method nor origin is set, so this also relies on a new image filling horizontally
  // from the left. Half of the 200 pixels from column 50 ends at column 150: 149 is the last one
  // filled and 150 the first one empty.
  auto& bar = PlaceImage("bar", {100, 100}, {400, 100}, kRed);  // pixels 50..250 across
  bar.SetSpriteName("pill");
  bar.SetType(Image::Type::Filled);
  bar.SetFillAmount(0.5f);
  Render();
  EXPECT_TRUE(Near(Pixel(149, 959 - 75), kRed)) << "the last column of the filled half";
  EXPECT_TRUE(Near(Pixel(150, 959 - 75), kNone)) << "the first column past it";
  // Two rows above the bar's bottom row, a pill scaled down to half the width would already be
  // curving away at column 149. Full colour there shows that the shape is cut, not squeezed.
  EXPECT_TRUE(Near(Pixel(149, 959 - 52), kRed)) << "cut straight: the cut edge is full height";
  EXPECT_TRUE(Near(Pixel(51, 959 - 52), kNone)) << "while the start keeps its rounded end";
}

TEST_F(UiRendering, ARadialFillShowsTheSweptQuarter) {
  // A quarter of 360 degrees is 90, so starting at the top exactly one quadrant is filled. Each
  // probe is 100 units from the centre on both axes, well away from the quadrant borders. The
  // first render leaves the direction unset and so relies on clockwise being the default.
  auto& dial = PlaceImage("dial", {100, 100}, {400, 400}, kRed);  // centre at canvas (300, 300)
  dial.SetType(Image::Type::Filled);
  dial.SetFillMethod(Image::FillMethod::Radial360);
  dial.SetFillOrigin(Image::FillOrigin::Top);
  dial.SetFillAmount(0.25f);
  Render();
  EXPECT_TRUE(Near(AtCanvas(400, 400), kRed)) << "clockwise from the top: the top-right quarter";
  for (const Vector2 p : {Vector2{200, 400}, Vector2{200, 200}, Vector2{400, 200}})
    EXPECT_TRUE(Near(AtCanvas(p.x, p.y), kNone)) << p.x << ", " << p.y;
  dial.SetFillClockwise(false);
  Render();
  EXPECT_TRUE(Near(AtCanvas(200, 400), kRed)) << "anticlockwise: the top-left quarter";
  EXPECT_TRUE(Near(AtCanvas(400, 400), kNone));
}

TEST_F(UiRendering, APictureKeepsItsAspectWhenAskedTo) {
  testing_support::TempFolder folder;
  render_testing::WritePicture(folder / "wide.png", 16, 8, {255, 0, 0, 255});
  renderer.SetImagesFolder(folder.Path());
  // White leaves the picture's own red unchanged by the tint. The sprite name is the file's name
  // without ".png".
  auto& image = PlaceImage("picture", {100, 100}, {400, 400}, Color::White());  // square
  image.SetSpriteName("wide");
  Render();
  EXPECT_TRUE(Near(AtCanvas(300, 130), kRed)) << "stretched to the square";
  // The 16 x 8 picture is twice as wide as tall, so in a 400 x 400 square it becomes 400 x 200,
  // centred from y = 200 to y = 400. Heights 130 and 470 then fall into the empty bands, though
  // 130 was covered while the picture was stretched.
  image.SetPreserveAspect(true);
  Render();
  EXPECT_TRUE(Near(AtCanvas(300, 300), kRed));
  EXPECT_TRUE(Near(AtCanvas(110, 300), kRed)) << "as wide as the square";
  EXPECT_TRUE(Near(AtCanvas(300, 130), kNone)) << "but only half as tall, centred";
  EXPECT_TRUE(Near(AtCanvas(300, 470), kNone));
}

TEST_F(UiRendering, AButtonsTintColoursTheImageItTargets) {
  // On a white image the button's tint appears as it is, so the expected colours are simply the
  // ones set on the button.
  auto& image = PlaceImage("button", {100, 100}, {200, 200}, Color::White());
  auto& button = *image.gameObject().AddComponent<engine::Button>();
  button.SetDisabledColor({0.5f, 0.5f, 0.5f, 1});
  button.SetPressedColor({0.5f, 0.5f, 1, 1});
  button.SetNormalColor({1, 1, 0.5f, 1});
  struct Case {
    const char* what;
    bool interactable, pressed;
    Color expected;
  };
  const std::vector<Case> cases = {
      {"normal", true, false, {1, 1, 0.5f, 1}},
      {"pressed", true, true, {0.5f, 0.5f, 1, 1}},
      {"not interactable: greyed", false, false, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    button.SetInteractable(c.interactable);
    button.SetPressed(c.pressed);
    Render();
    EXPECT_TRUE(Near(AtCanvas(200, 200), c.expected)) << c.what << ": " << render_testing::Describe(AtCanvas(200, 200));
  }
}

TEST_F(UiRendering, ImageAlphaBlendsOverWhatIsBelow) {
  // Both images share a canvas and a rectangle, so the one created later lies on top. Half of red
  // over blue gives 0.5 of each: (0.5, 0, 0.5).
  PlaceImage("below", {100, 100}, {400, 400}, kBlue);
  PlaceImage("above", {100, 100}, {400, 400}, {1, 0, 0, 0.5f});
  Render();
  EXPECT_TRUE(Near(AtCanvas(300, 300), {0.5f, 0, 0.5f, 1})) << render_testing::Describe(AtCanvas(300, 300));
}

TEST_F(UiRendering, RichTextRunsDrawSideBySideInTheirColours) {
  // The rectangle is as wide as the screen, so its centre is column 270. It spans y 800 to 1000,
  // or 400 to 500 pixels from the bottom, which puts its middle at row 960 - 450 = 510.
  auto& label = *Place("label", {0, 800}, {1080, 200}).AddComponent<engine::UITextMesh>();
  label.SetText("<color=#FF0000>RED</color> <color=#0000FF>BLUE</color>");
  label.SetFontSize(80);
  Render();
  const auto red = BoxOf(render_testing::Reddish), blue = BoxOf(render_testing::Bluish);
  ASSERT_TRUE(red);
  ASSERT_TRUE(blue);
  EXPECT_LT(red->right, blue->left) << "the first run is drawn left of the second";
  EXPECT_NEAR((red->left + blue->right) / 2.0f, 270, 4) << "the line is centred in the rectangle";
  EXPECT_NEAR(red->CentreY(), 960 - 450, 12) << "and in its height";
  EXPECT_EQ(renderer.LastStats().copyCalls, 2) << "one copy per run; the blank between only takes room";
}

TEST_F(UiRendering, TextSitsInItsRectangleByItsAlignment) {
  auto& label = *Place("label", {200, 400}, {600, 400}).AddComponent<engine::Text>();  // pixels 100..400, 200..400 up
  // The capital reaches up and the "g" hangs below the baseline, so the ink comes close to both
  // the top and the bottom of the line.
  label.SetText("Ag");
  label.SetColor(kRed);
  label.SetFontSize(60);
  struct Case {
    engine::TextAnchor alignment;
    bool nearLeft, nearTop;
  };
  for (const Case c : {Case{engine::TextAnchor::UpperLeft, true, true}, Case{engine::TextAnchor::LowerRight, false, false}}) {
    label.SetAlignment(c.alignment);
    Render();
    const auto box = BoxOf(render_testing::Reddish);
    // This has to be an ASSERT: it leaves the test when nothing was drawn, before the empty
    // optional is dereferenced below.
    ASSERT_TRUE(box);
    if (c.nearLeft) EXPECT_LT(box->left, 100 + 8);
    else EXPECT_GT(box->right, 400 - 8);
    if (c.nearTop) EXPECT_LT(box->top, 960 - 400 + 12);
    else EXPECT_GT(box->bottom, 960 - 200 - 12);
    EXPECT_GE(box->left, 100);
    EXPECT_LE(box->right, 400);
  }
}

// A label of tens of thousands of lines (a few hundred KiB in a scene file) can never be shown:
// its layout stops once its pictures pass the block's area limit instead of drawing and
// keeping a picture of every line first; the label beside it still draws.
TEST_F(UiRendering, ALabelOfTensOfThousandsOfLinesStopsAtTheAreaLimitAndDrawsNothing) {
  // Every line is a different number, so no two lines are the same text.
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += std::to_string(i) + "\n";
  auto& huge = *Place("huge", {0, 0}, {1080, 1920}).AddComponent<engine::Text>();
  huge.SetText(lines);
  huge.SetColor(kBlue);
  huge.SetFontSize(60);
  auto& label = *Place("label", {200, 400}, {600, 400}).AddComponent<engine::Text>();
  label.SetText("Ag");
  label.SetColor(kRed);
  label.SetFontSize(60);
  // The item count shows that the huge label gave no partial output, and the two hue searches tell
  // the labels apart: red must be found and blue must not.
  const engine::RenderStats& stats = Render();
  EXPECT_LT(stats.textPictures, 10000u) << "pictures kept of the lines before the layout stopped (not one per line)";
  EXPECT_EQ(stats.items, 1) << "the small label only";
  EXPECT_TRUE(BoxOf(render_testing::Reddish));
  EXPECT_FALSE(BoxOf(render_testing::Bluish));
}

TEST_F(UiRendering, CanvasesStackBySortingOrderAndHiddenGraphicsAreSkipped) {
  // The upper canvas's image is created before the red one it overlaps. Creation order alone would
  // leave red on top, so blue at (200, 200) can only come from the sorting order.
  auto& upper = *world.Create("upper canvas").AddComponent<engine::Canvas>();
  upper.SetSortingOrder(5);
  canvas.SetSortingOrder(1);
  auto& onTop = *Place("on top", {100, 100}, {200, 200}, &upper.gameObject()).AddComponent<Image>();
  onTop.SetColor(kBlue);
  PlaceImage("below", {100, 100}, {200, 200}, kRed);  // on the lower canvas, created later
  auto& hiddenObject = PlaceImage("inactive", {400, 100}, {200, 200}, kRed);
  hiddenObject.gameObject().SetActive(false);
  auto& disabled = PlaceImage("disabled", {700, 100}, {200, 200}, kRed);
  disabled.SetEnabled(false);
  auto& child = PlaceImage("child", {100, 500}, {200, 200}, kRed);
  // Its position counts from the child's corner, so it covers x 100 to 200 and y 500 to 600 on the
  // canvas: blue at (150, 550), with the parent's red still showing at (250, 650).
  PlaceImage("grandchild", {0, 0}, {100, 100}, kBlue, &child.gameObject());
  Render();
  EXPECT_TRUE(Near(AtCanvas(200, 200), kBlue)) << "the higher canvas draws over the lower";
  EXPECT_TRUE(Near(AtCanvas(500, 200), kNone)) << "an inactive object draws nothing";
  EXPECT_TRUE(Near(AtCanvas(800, 200), kNone)) << "a disabled image draws nothing";
  EXPECT_TRUE(Near(AtCanvas(150, 550), kBlue)) << "a child over its parent";
  EXPECT_TRUE(Near(AtCanvas(250, 650), kRed));
}

TEST_F(UiRendering, TheUiDrawsOverTheWorld) {
  AddCamera();
  auto& sprite = *CreateAt("ball", {0, 0, 0}).AddComponent<engine::SpriteRenderer>();
  sprite.SetColor(kBlue);
  // A high order among world objects must not lift the sprite above the UI.
  sprite.SetSortingOrder(100);
  PlaceImage("panel", {490, 910}, {100, 100}, kRed);  // around the screen centre
  Render();
  EXPECT_TRUE(Near(Pixel(270, 480), kRed));
  // The panel covers columns 245 to 295, so column 305 is beside it but still on the sprite, 35
  // pixels or about 0.42 world units from its centre.
  EXPECT_TRUE(Near(Pixel(270 + 35, 480), kBlue)) << "the world beside it";
}

}  // namespace
