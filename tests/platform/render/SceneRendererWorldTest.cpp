/*
 * Draws sprites, meshes, text and particles through a perspective camera into an offscreen picture
 * and checks the pixels, the draw statistics and the log. A test adds a camera, places objects by
 * world position, calls Render and reads the picture back at points of the z = 0 plane or as the
 * box of all pixels of a hue. Cases within a test share one world and one renderer: objects are
 * destroyed between cases, while switches such as stamps stay as last set. Several tests run with
 * stamps both on and off, because the two ways of drawing have to agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/RenderFixture.h"
#include "support/TempFolder.h"

using engine::Color;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::SpriteRenderer;
using engine::SpriteShape;
using engine::Vector3;
using render_testing::Near;
using render_testing::PixelsPerUnit;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Places objects by world position and reads pixels by world position, so that the tests can be
// written in world units. About 83.1 pixels make a unit on the z = 0 plane, which leaves roughly
// 3.2 units to either side of the centre and 5.8 above and below it in view.
class WorldRendering : public render_testing::RenderFixture {
 protected:
  SpriteRenderer& Sprite(const std::string& name, Vector3 position, Color color, float size = 0.5f,
                         SpriteShape shape = SpriteShape::Circle) {
    auto& sprite = *CreateAt(name, position).AddComponent<SpriteRenderer>();
    sprite.SetShape(shape);
    sprite.SetColor(color);
    sprite.SetSize({size, size});
    return sprite;
  }
  MeshRenderer& Mesh(const std::string& name, Vector3 position, MeshKind kind, float size) {
    auto& mesh = *CreateAt(name, position).AddComponent<MeshRenderer>();
    mesh.SetMesh(kind);
    mesh.SetSize({size, size, size});
    return mesh;
  }
  // At(1, -1) reads column 270 + 83 = 353 and row 480 + 83 = 563. This holds for the z = 0 plane
  // only; an object at another depth has to be looked for where it appears on that plane.
  Color At(float worldX, float worldY) const { return Pixel(ColumnOf(worldX), RowOf(worldY)); }
};

TEST_F(WorldRendering, ClearsToTheMainCamerasBackgroundOrADarkDefault) {
  Sprite("ball", {0, 0, 0}, kRed);
  Render();
  EXPECT_TRUE(Near(Pixel(10, 10), engine::SceneRenderer::kNoCameraBackground)) << "no camera";
  EXPECT_TRUE(Near(At(0, 0), engine::SceneRenderer::kNoCameraBackground)) << "and no world without one";

  // The cameras pile up in one world: first none, then an untagged one, then a tagged one beside
  // it. The last step thus shows the tag deciding between two cameras, not one camera replacing
  // another.
  AddCamera(kGreen, "Untagged");
  Render();
  EXPECT_TRUE(Near(Pixel(10, 10), kGreen)) << "the only camera";
  EXPECT_TRUE(Near(At(0, 0), kRed)) << "draws the world";

  AddCamera(kBlue, "MainCamera");
  Render();
  EXPECT_TRUE(Near(Pixel(10, 10), kBlue)) << "the camera tagged MainCamera wins";
}

// Small circles are drawn from stamps, large ones (and all with stamps off) from the atlas
// tinted by vertex colour; both must cover the same pixels.
TEST_F(WorldRendering, ACircleCoversItsDiscAndNothingJustOutside) {
  AddCamera();
  struct Case {
    float size;
    bool stamps;
  };
  // The sizes give radii of about 21, 83 and 6 pixels, so both small and large circles are
  // covered, and the middle size is drawn with and without stamps.
  for (const Case c : {Case{0.5f, true}, Case{0.5f, false}, Case{2.0f, true}, Case{0.15f, true}}) {
    SCOPED_TRACE("size " + std::to_string(c.size) + (c.stamps ? " with stamps" : " without stamps"));
    auto& sprite = Sprite("circle", {0, 0, 0}, kRed, c.size);
    renderer.SetStampsEnabled(c.stamps);
    Render();
    const float radius = c.size / 2;
    // The probes keep two pixels away from the outline, since pixels right on it may be blended
    // with the background.
    const float pixel = 1 / PixelsPerUnit();
    EXPECT_TRUE(Near(At(0, 0), kRed)) << render_testing::Describe(At(0, 0));
    EXPECT_TRUE(Near(At(radius - 2 * pixel, 0), kRed)) << "just inside the edge";
    EXPECT_TRUE(Near(At(0, -(radius - 2 * pixel)), kRed)) << "just inside the bottom";
    EXPECT_TRUE(Near(At(radius + 2 * pixel, 0), render_testing::kBackground)) << "just outside the edge";
    // Three quarters of the radius on both axes is 0.75 * 1.414 = 1.06 radii from the centre:
    // outside the disc but inside its bounding box, so a square would fail here.
    EXPECT_TRUE(Near(At(radius * 0.75f, radius * 0.75f), render_testing::kBackground)) << "outside, by the corner";
    engine::DestroyImmediate(&sprite.gameObject());
  }
}

TEST_F(WorldRendering, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
  AddCamera();
  struct Case {
    const char* what;
    int firstOrder, secondOrder;
    Color onTop;
  };
  // The first case has to beat creation order, as red is created first and still ends on top. With
  // equal orders the later blue one wins.
  const std::vector<Case> cases = {
      {"a higher order draws later although created first", 2, 1, kRed},
      {"equal orders draw in creation order", 3, 3, kBlue},
      {"negative orders draw first", -1, 0, kBlue},
  };
  for (const Case& c : cases) {
    auto& first = Sprite("first", {0, 0, 0}, kRed, 1, SpriteShape::RoundedRectangle);
    // The shift of 0.1 makes the two unit-wide shapes overlap from -0.4 to 0.5, and the probe at
    // 0.05 is the middle of that overlap.
    auto& second = Sprite("second", {0.1f, 0, 0}, kBlue, 1, SpriteShape::RoundedRectangle);
    first.SetSortingOrder(c.firstOrder);
    second.SetSortingOrder(c.secondOrder);
    Render();
    EXPECT_TRUE(Near(At(0.05f, 0), c.onTop)) << c.what << ": " << render_testing::Describe(At(0.05f, 0));
    engine::DestroyImmediate(&first.gameObject());
    engine::DestroyImmediate(&second.gameObject());
  }
}

TEST_F(WorldRendering, AMeshesRenderQueueOrdersItWithinItsSortingOrder) {
  AddCamera();
  // Created first and at the same place as the opaque quad, it would be hidden if creation order
  // decided. Neither sorting order is set, so the queue is what separates the two.
  auto& late = Mesh("transparent", {0, 0, 0}, MeshKind::Quad, 1);
  late.material().SetMainColor(kRed);
  late.material().SetRenderQueue(engine::Material::kTransparentQueue);
  Mesh("opaque", {0, 0, 0}, MeshKind::Quad, 1).material().SetMainColor(kBlue);
  Render();
  EXPECT_TRUE(Near(At(0, 0), kRed)) << "the transparent queue draws after the opaque one, whatever the creation order";
}

TEST_F(WorldRendering, MeshesDrawTheirRenderedMaterialsColour) {
  AddCamera();
  // The test keeps its own pointer to the material, so it can change the colour later and see
  // which meshes follow.
  auto shared = std::make_shared<engine::Material>("Catcher");
  shared->SetMainColor(kGreen);
  auto& left = Mesh("left", {-1, 0, 0}, MeshKind::Quad, 0.5f);
  auto& right = Mesh("right", {1, 0, 0}, MeshKind::Box, 0.5f);
  left.SetSharedMaterial(shared);
  right.SetSharedMaterial(shared);
  Render();
  EXPECT_TRUE(Near(At(-1, 0), kGreen));
  EXPECT_TRUE(Near(At(1, 0), kGreen));

  // Asking for material() gives this mesh a copy of its own and cuts its tie to the shared one.
  // That is why the later change to blue reaches the left mesh but not this one.
  right.material().SetMainColor(kRed);  // its own copy from now on
  Render();
  EXPECT_TRUE(Near(At(-1, 0), kGreen)) << "the shared material is untouched";
  EXPECT_TRUE(Near(At(1, 0), kRed)) << "the own copy is drawn";

  shared->SetMainColor(kBlue);
  Render();
  EXPECT_TRUE(Near(At(-1, 0), kBlue)) << "writing the shared material reaches who still shares it";
  EXPECT_TRUE(Near(At(1, 0), kRed));
}

TEST_F(WorldRendering, MeshShapesCoverWhatTheirKindSays) {
  AddCamera();
  // The point (0.45, 0.45) lies inside the unit square but 0.64 from the centre, beyond the radius
  // of 0.5, so it separates square outlines from round ones.
  const float half = 0.5f, inside = 0.45f;
  struct Case {
    MeshKind kind;
    bool cornerCovered;  // the point near the corner of the size box
  };
  for (const Case c : {Case{MeshKind::Quad, true}, Case{MeshKind::Box, true}, Case{MeshKind::Circle, false},
                       Case{MeshKind::Sphere, false}, Case{MeshKind::Cylinder, false}, Case{MeshKind::Capsule, false}}) {
    SCOPED_TRACE("mesh kind " + std::to_string(static_cast<int>(c.kind)));
    auto& mesh = Mesh("mesh", {0, 0, 0}, c.kind, 2 * half);
    mesh.material().SetMainColor(kGreen);
    Render();
    // Shaded shapes do not show their exact material colour, so the centre is tested by hue and
    // the corner only by whether it differs from the background.
    EXPECT_TRUE(render_testing::Greenish(At(0, 0))) << render_testing::Describe(At(0, 0));
    EXPECT_EQ(!Near(At(inside, inside), render_testing::kBackground), c.cornerCovered);
    EXPECT_TRUE(Near(At(half + 0.05f, 0), render_testing::kBackground)) << "outside its size";
    engine::DestroyImmediate(&mesh.gameObject());
  }
}

// A shape right in front of the camera is tens of thousands of pixels across: the software
// renderer used to set up scratch pictures of that whole size (gigabytes and seconds for one
// frame, a crash for a capsule). Cut to the picture, it covers the picture like any shape.
TEST_F(WorldRendering, AShapeFarLargerThanThePictureCoversItAtThePicturesCost) {
  AddCamera();
  for (const MeshKind kind : {MeshKind::Quad, MeshKind::Box, MeshKind::Circle, MeshKind::Sphere, MeshKind::Cylinder,
                              MeshKind::Capsule}) {
    for (const float turn : {0.f, 30.f}) {
      SCOPED_TRACE("mesh kind " + std::to_string(static_cast<int>(kind)) + ", turned " + std::to_string(turn));
      // At depth 0.5 the scale is twenty times that of the z = 0 plane, about 1663 pixels per
      // unit. The mesh reaches 50 units, or some 83000 pixels, each way from its centre, while the
      // farthest picture corner is only about 551 pixels away.
      auto& mesh = Mesh("mesh", {0, 0, -9.5f}, kind, 100);  // half a unit in front: 80000 pixels across
      mesh.transform().SetRotation(engine::Quaternion::Euler(0, 0, turn));
      mesh.material().SetMainColor(kGreen);
      Render();
      // The centre and three corners are probed because a wrong cut of a turned shape would show
      // first at the picture's corners.
      for (const auto& [x, y] : {std::pair{270, 480}, std::pair{0, 0}, std::pair{539, 959}, std::pair{539, 0}})
        EXPECT_TRUE(render_testing::Greenish(Pixel(x, y))) << x << ", " << y << ": " << render_testing::Describe(Pixel(x, y));
      engine::DestroyImmediate(&mesh.gameObject());
    }
  }
}

TEST_F(WorldRendering, PerspectiveScalesWithDepthAndLeavesOutWhatIsBehindTheCamera) {
  AddCamera();
  // The camera stands at z = -10, so z = 10 is at depth 20. x = -1 then appears at -0.5 on the z =
  // 0 plane, and the radius of 0.5 appears as 0.25.
  Sprite("far", {-1, 0, 10}, kRed, 1);      // at depth 20: half as large on screen
  // Its depth is -10. Dividing by that without a check would mirror it to x = -1, well inside the
  // picture, so the whole picture is searched for green.
  Sprite("behind", {1, 0, -20}, kGreen, 1);  // behind the camera
  Render();
  const float farRadius = 0.25f;  // in z = 0 plane units: 1 / 2 at half the scale
  EXPECT_TRUE(Near(At(-0.5f, 0), kRed)) << "the far sprite's centre lands at half the distance";
  // 0.03 units are about 2.5 pixels, which keeps this probe and the next clear of the blended
  // outline.
  EXPECT_TRUE(Near(At(-0.5f + farRadius - 0.03f, 0), kRed));
  EXPECT_TRUE(Near(At(-0.5f + farRadius + 0.03f, 0), render_testing::kBackground));
  EXPECT_FALSE(BoxOf(render_testing::Greenish)) << "nothing behind the camera is drawn";
}

// Large turned shapes are drawn as turned quads; small ones, with stamps, as a stamp painted at
// the nearest turn step. Both must stand up a quarter-turned bar.
TEST_F(WorldRendering, FlatShapesTurnWithTheirObject) {
  AddCamera();
  struct Case {
    float length;
    float corner;
    bool stamps;
  };
  for (const Case c : {Case{2, 0, true}, Case{2, 0.5f, true}, Case{0.5f, 0, true}, Case{0.5f, 0.5f, true},
                       Case{0.5f, 0, false}, Case{0.5f, 0.5f, false}}) {
    SCOPED_TRACE("length " + std::to_string(c.length) + " corner " + std::to_string(c.corner) +
                 (c.stamps ? " with stamps" : " without stamps"));
    renderer.SetStampsEnabled(c.stamps);
    auto& bar = Sprite("bar", {0, 0, 0}, kRed, 1, SpriteShape::RoundedRectangle);
    // This replaces the size given to Sprite: the bar is a fifth as tall as it is long, so half
    // its thickness is 0.1 of its length.
    bar.SetSize({c.length, c.length / 5});
    bar.SetCornerRadius(c.corner);
    // For length 2 these are 0.8 and 0.16. `along` stays inside the bar's half length of 1, and
    // `across` doubled, 0.32, is past its half thickness of 0.2.
    const float along = 0.4f * c.length, across = 0.08f * c.length;
    Render();
    EXPECT_TRUE(Near(At(along, 0), kRed));
    EXPECT_TRUE(Near(At(0, along), render_testing::kBackground));
    bar.transform().SetRotation(engine::Quaternion::Euler(0, 0, 90));
    Render();
    EXPECT_TRUE(Near(At(0, along), kRed)) << "a quarter turn stands it up";
    EXPECT_TRUE(Near(At(0, -along), kRed));
    EXPECT_TRUE(Near(At(along, 0), render_testing::kBackground));
    EXPECT_TRUE(Near(At(across * 2, 0), render_testing::kBackground)) << "and it is as thin as it was tall";
    // A quarter turn looks the same in either direction; an eighth does not. Red at the upper
    // right and background at the lower right show that positive angles turn anticlockwise.
    bar.transform().SetRotation(engine::Quaternion::Euler(0, 0, 45));
    Render();
    // 0.7 is close to the cosine of 45 degrees, so the point is again about `along` from the
    // centre, now on the diagonal.
    EXPECT_TRUE(Near(At(along * 0.7f, along * 0.7f), kRed)) << "an eighth turn lays it on the diagonal";
    EXPECT_TRUE(Near(At(along * 0.7f, -along * 0.7f), render_testing::kBackground));
    engine::DestroyImmediate(&bar.gameObject());
  }
}

TEST_F(WorldRendering, AWorldTextDrawsItsColourInsideItsBox) {
  AddCamera();
  auto& label = *CreateAt("label", {0, 0, 0}).AddComponent<engine::TextMesh>();
  label.SetText("HI");
  label.SetColor(kGreen);
  label.SetFontSize(10);
  label.SetCharacterSize(0.1f);  // a line is 1 world unit tall
  const float line = PixelsPerUnit();
  struct Case {
    engine::TextAnchor anchor;
    float blockX, blockY;  // where the block's centre sits from the point, in lines, y down
  };
  // The anchor names the part of the block that sits on the object's point. With UpperLeft the
  // block hangs to the right and below, so its centre is half a line down, at row 480 + 42 = 522.
  for (const Case c : {Case{engine::TextAnchor::MiddleCenter, 0, 0}, Case{engine::TextAnchor::UpperLeft, 0.5f, 0.5f},
                       Case{engine::TextAnchor::LowerRight, -0.5f, -0.5f}}) {
    SCOPED_TRACE("anchor " + std::to_string(static_cast<int>(c.anchor)));
    label.SetAnchor(c.anchor);
    Render();
    const auto box = BoxOf(render_testing::Greenish);
    ASSERT_TRUE(box);
    const float width = static_cast<float>(box->right - box->left);
    EXPECT_GT(box->bottom - box->top, 0.5f * line) << "capitals fill most of the line";
    EXPECT_LE(box->bottom - box->top, line) << "and stay within it";
    EXPECT_NEAR(box->CentreY(), 480 + c.blockY * line, 0.15f * line);
    // The text's width depends on the font, so only the sign of blockX is used and the shift is
    // half the measured width. The tolerance is 0.15 of a line, about 12 pixels.
    EXPECT_NEAR(box->CentreX(), 270 + (c.blockX > 0 ? 1 : c.blockX < 0 ? -1 : 0) * width / 2, 0.15f * line);
  }
}

TEST_F(WorldRendering, WorldTextLinesStackAndAlign) {
  AddCamera();
  auto& label = *CreateAt("label", {0, 0, 0}).AddComponent<engine::TextMesh>();
  label.SetText("WIDE LINE\nI");
  label.SetColor(kGreen);
  label.SetFontSize(10);
  label.SetCharacterSize(0.05f);
  label.SetAnchor(engine::TextAnchor::UpperLeft);
  label.SetAlignment(engine::TextAlignment::Right);
  Render();
  const auto all = BoxOf(render_testing::Greenish);
  ASSERT_TRUE(all);
  // Half the character size of the previous test gives half the line height: 0.5 units, about 42
  // pixels.
  const float line = 0.5f * PixelsPerUnit();
  EXPECT_GT(all->bottom - all->top, 1.5f * line) << "two lines";
  // The short second line hugs the right edge of the block.
  const int secondLineRow = render_testing::RenderFixture::RowOf(0) + static_cast<int>(1.5f * line);
  // Starts above any column of the picture, so the first green pixel found replaces it.
  int leftmostOnSecondLine = 1 << 30;
  for (int x = 0; x < target.Width(); ++x)
    for (int y = secondLineRow - 10; y <= secondLineRow + 10; ++y)
      if (render_testing::Greenish(Pixel(x, y))) leftmostOnSecondLine = std::min(leftmostOnSecondLine, x);
  EXPECT_GT(leftmostOnSecondLine, all->right - line) << "right aligned";
}

TEST_F(WorldRendering, AMissingFontIsReportedOnceAndDrawsNoText) {
  AddCamera();
  auto& label = *CreateAt("label", {0, 0, 0}).AddComponent<engine::TextMesh>();
  label.SetText("HI");
  label.SetColor(kGreen);
  label.SetFontName("NoSuchFont");
  // Two renders are needed to show that the failure is remembered: a renderer that tried the font
  // again for every frame would log two errors.
  Render();
  Render();
  const auto errors = world.log().Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/usr/share/fonts/truetype/dejavu/NoSuchFont.ttf"), std::string::npos) << errors[0];
  EXPECT_FALSE(BoxOf(render_testing::Greenish));
  // The earlier failure must not stick to the label: a name that does resolve brings its text
  // back. This needs the DejaVuSans file to be installed on the machine that runs the tests.
  label.SetFontName("DejaVuSans");
  Render();
  EXPECT_TRUE(BoxOf(render_testing::Greenish)) << "another DejaVu file by its stem";
}

TEST_F(WorldRendering, ParticlesAppearInTheirSimulationSpace) {
  AddCamera();
  auto& system = *CreateAt("sparks", {1, 0, 0}).AddComponent<engine::ParticleSystem>();
  // The item count of 2 below holds only if the system adds no particles of its own to the two set
  // here.
  system.SetPlayOnAwake(false);
  engine::Particle red, blue;
  red.position = {0, 1, 0};
  red.color = kRed;
  red.size = 0.2f;
  // Copies the size along with the rest, so only position and colour have to be set again.
  blue = red;
  blue.position = {0, -1, 0};
  blue.color = kBlue;
  const engine::Particle particles[] = {red, blue};
  system.SetParticles(particles);
  Render();
  EXPECT_TRUE(Near(At(1, 1), kRed)) << "local space: relative to the object at x = 1";
  EXPECT_TRUE(Near(At(1, -1), kBlue));
  EXPECT_EQ(renderer.LastStats().items, 2);

  // The stored positions stay the same and are only read differently: (0, 1) was drawn at (1, 1)
  // relative to the object and is now drawn at (0, 1) itself.
  system.SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
  Render();
  EXPECT_TRUE(Near(At(0, 1), kRed)) << "world space: where they are";
  EXPECT_TRUE(Near(At(1, 1), render_testing::kBackground));
}

TEST_F(WorldRendering, AThousandBallsOfOneSortingOrderAreOneGeometryCall) {
  AddCamera();
  const Color colours[] = {kRed, kGreen, kBlue, {1, 0.7f, 0, 1}, {0.7f, 0.4f, 1, 1}};
  for (int i = 0; i < 1000; ++i) {
    // The row runs from (-3, -5) to about (2.99, 4.99). With a radius of 0.12 every ball stays
    // inside the view, so none can be left out and the item count must be exactly 1000.
    auto& ball = Mesh("ball", {-3 + 0.006f * static_cast<float>(i), -5 + 0.01f * static_cast<float>(i), 0},
                      MeshKind::Sphere, 0.24f);
    // Neighbours differ in colour, so a single geometry call is possible only if a change of
    // colour does not split the batch.
    ball.material().SetMainColor(colours[i % 5]);
    ball.SetSortingOrder(10);
  }
  for (const bool stamps : {true, false}) {
    renderer.SetStampsEnabled(stamps);
    // Straight drawing is switched off first, because it would bypass the geometry calls counted
    // here.
    renderer.SetStraightDrawing(false);
    const engine::RenderStats& stats = Render();
    EXPECT_EQ(stats.geometryCalls, 1) << (stamps ? "with stamps" : "without stamps");
    EXPECT_EQ(stats.items, 1000);
    EXPECT_EQ(stats.copyCalls, 0);
    // Each ball needs at least one quad, and 1000 quads of four corners make 4000 vertices.
    EXPECT_GE(stats.vertices, 4000);
  }
  // Blended straight into the offscreen picture, the stamps give SDL nothing to do.
  renderer.SetStampsEnabled(true);
  // The work now shows up as one straight block per ball instead of geometry, while the item count
  // stays the same.
  renderer.SetStraightDrawing(true);
  const engine::RenderStats& straight = Render();
  EXPECT_EQ(straight.geometryCalls, 0);
  EXPECT_EQ(straight.straightBlocks, 1000);
  EXPECT_EQ(straight.items, 1000);
}

TEST_F(WorldRendering, BallsAreShadedWithALighterUpperLeft) {
  AddCamera();
  for (const bool stamps : {true, false}) {
    SCOPED_TRACE(stamps ? "with stamps" : "without stamps");
    renderer.SetStampsEnabled(stamps);
    auto& ball = Mesh("ball", {0, 0, 0}, MeshKind::Sphere, 0.6f);
    ball.material().SetMainColor({0.8f, 0.2f, 0.2f, 1});
    Render();
    // Both points are on the ball of radius 0.3: the first is 0.13 from the centre towards the
    // upper left, the second 0.25 towards the lower right.
    const Color lit = At(-0.09f, 0.1f), shaded = At(0.18f, -0.18f);
    // The material's green is only 0.2, so more than 0.4 cannot come from brightening alone in
    // proportion to red; white has to be mixed in.
    EXPECT_GT(lit.g, 0.4f) << "the highlight whitens the colour: " << render_testing::Describe(lit);
    EXPECT_LT(shaded.r, 0.7f) << "the far side is darker: " << render_testing::Describe(shaded);
    // The material has four times as much red as green. Darkening keeps that ratio, and the check
    // allows it to fall to two.
    EXPECT_GT(shaded.r, 2 * shaded.g) << "but keeps its colour";
    engine::DestroyImmediate(&ball.gameObject());
  }
}

// A coin is a face of its colour inside a darker rim, the same from one stamp as from two discs.
TEST_F(WorldRendering, CoinsAreAFaceInsideADarkerRimWithOrWithoutStamps) {
  AddCamera();
  const Color gold{1, 0.8f, 0.2f, 1};
  // 0.62 of each channel gives (0.62, 0.496, 0.124).
  const Color rim{gold.r * 0.62f, gold.g * 0.62f, gold.b * 0.62f, 1};
  for (const bool stamps : {true, false}) {
    SCOPED_TRACE(stamps ? "with stamps" : "without stamps");
    renderer.SetStampsEnabled(stamps);
    auto& coin = Mesh("coin", {0, 0, 0}, MeshKind::Cylinder, 0.5f);
    coin.material().SetMainColor(gold);
    const engine::RenderStats& stats = Render();
    EXPECT_TRUE(Near(At(0, 0), gold)) << render_testing::Describe(At(0, 0));
    // 0.225 is nine tenths of the coin's radius of 0.25, which lands on the rim; the point at 0.3
    // is past it.
    EXPECT_TRUE(Near(At(0.225f, 0), rim)) << render_testing::Describe(At(0.225f, 0));
    EXPECT_TRUE(Near(At(0, -0.225f), rim)) << render_testing::Describe(At(0, -0.225f));
    EXPECT_TRUE(Near(At(0.3f, 0), render_testing::kBackground));
    // A stamp is either one quad of four vertices or one straight block, so a block is counted as
    // four and the sum is 4 both ways. Without stamps, the two discs take four vertices each, 8
    // together.
    EXPECT_EQ(stats.vertices + 4 * stats.straightBlocks, stamps ? 4 : 8) << "a stamp copies the whole coin at once";
    engine::DestroyImmediate(&coin.gameObject());
  }
}

TEST_F(WorldRendering, AnUnknownImageIsWarnedAboutOnceAndDrawnAsATintedRoundedRectangle) {
  AddCamera();
  auto& sprite = Sprite("icon", {0, 0, 0}, kGreen, 1);
  sprite.SetImage("peg_glow");
  // Rendering three times shows that the warning is given once per name and not once per frame.
  for (int i = 0; i < 3; ++i) Render();
  const auto warnings = world.log().Warnings();
  // Stops the test if the count is wrong, so that warnings[0] is never read from an empty list.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'peg_glow'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("no images folder is set"), std::string::npos) << warnings[0];
  EXPECT_TRUE(Near(At(0, 0), kGreen));
  EXPECT_TRUE(Near(At(0.45f, 0.45f), render_testing::kBackground)) << "its corners are rounded";
}

TEST_F(WorldRendering, ImagesComeFromTheImagesFolder) {
  testing_support::TempFolder folder;
  render_testing::WritePicture(folder / "patch.png", 8, 8, {255, 0, 255, 255});

  AddCamera();
  renderer.SetImagesFolder(folder.Path());
  // White keeps the picture's magenta as it is. On the tinted sprite the channels multiply: (1, 0,
  // 1) times (1, 1, 0) is (1, 0, 0), pure red.
  auto& sprite = Sprite("patch", {0, 0, 0}, Color::White(), 1);
  sprite.SetImage("patch");
  auto& tinted = Sprite("tinted", {1.5f, 0, 0}, {1, 1, 0, 1}, 1);
  tinted.SetImage("patch");
  auto& missing = Sprite("missing", {-1.5f, 0, 0}, kGreen, 1);
  missing.SetImage("nothing_here");
  Render();
  EXPECT_TRUE(Near(At(0, 0), {1, 0, 1, 1})) << render_testing::Describe(At(0, 0));
  EXPECT_TRUE(Near(At(0.45f, 0.45f), {1, 0, 1, 1})) << "a picture fills its whole box";
  EXPECT_TRUE(Near(At(1.5f, 0), {1, 0, 0, 1})) << "tinted by the sprite's colour";
  const auto warnings = world.log().Warnings();
  // Exactly one warning also shows that both uses of "patch" found their file. The message must
  // hold the full path that was tried, which tells the reader where the file was expected.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((folder / "nothing_here.png").string()), std::string::npos) << warnings[0];
}

TEST_F(WorldRendering, TheInfiniteImageIsTheGlyphInItsBox) {
  AddCamera();
  auto& icon = Sprite("infinite", {0, 0, 0}, kGreen);
  icon.SetImage("infinite");
  // The box is twice as wide as tall, 166 by 83 pixels. The two extra pixels in the limits below
  // leave room for rounding at the edges.
  icon.SetSize({2, 1});
  Render();
  const auto box = BoxOf(render_testing::Greenish);
  ASSERT_TRUE(box);
  const float unit = PixelsPerUnit();
  EXPECT_NEAR(box->CentreX(), 270, 3);
  EXPECT_NEAR(box->CentreY(), 480, 3);
  EXPECT_LE(box->right - box->left, 2 * unit + 2) << "within its box";
  EXPECT_LE(box->bottom - box->top, unit + 2);
  EXPECT_GT(box->right - box->left, 0.8f * unit) << "and as large as fits: the glyph is about twice as wide as tall";
  // No images folder is set in this test, so a lookup by file would have left a warning.
  EXPECT_TRUE(world.log().Warnings().empty());
}

}  // namespace
