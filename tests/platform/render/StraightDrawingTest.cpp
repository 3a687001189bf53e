#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SurfaceBlitter.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using engine::Color;
using engine::MeshKind;
using engine::SpriteShape;
using engine::Vector3;

namespace {

// Stamps blended by our own code into the offscreen picture must give the picture SDL gives,
// within the rounding of one blend per layer: a scene that mixes everything the stamps draw
// (balls, coins, discs, turned notes, a large rounded panel, tinted particles, a clipped bar)
// with what SDL still draws (texts, shapes too large for a stamp) in between them.
class StraightDrawing : public render_testing::RenderFixture {
 protected:
  void Sprite(Vector3 at, Color color, engine::Vector2 size, SpriteShape shape, int order, float turn = 0) {
    auto& object = CreateAt("sprite", at);
    object.transform().SetRotation(engine::Quaternion::Euler(0, 0, turn));
    auto& sprite = *object.AddComponent<engine::SpriteRenderer>();
    sprite.SetShape(shape);
    sprite.SetColor(color);
    sprite.SetSize(size);
    sprite.SetSortingOrder(order);
    if (shape == SpriteShape::RoundedRectangle) sprite.SetCornerRadius(0.1f);
  }
  void Mesh(Vector3 at, MeshKind kind, float size, Color color, int order) {
    auto& mesh = *CreateAt("mesh", at).AddComponent<engine::MeshRenderer>();
    mesh.SetMesh(kind);
    mesh.SetSize({size, size, size});
    mesh.material().SetMainColor(color);
    mesh.SetSortingOrder(order);
  }
  void Text(Vector3 at, const std::string& text, Color color, int order) {
    auto& label = *CreateAt("label", at).AddComponent<engine::TextMesh>();
    label.SetText(text);
    label.SetColor(color);
    label.SetFontSize(10);
    label.SetCharacterSize(0.1f);
    label.SetSortingOrder(order);
  }
  void BuildScene() {
    AddCamera();
    // A panel larger than a stamp: slab tiles and disc-stamp corners.
    Sprite({0, 0, 0}, {0.1f, 0.12f, 0.35f, 1}, {5, 8}, SpriteShape::RoundedRectangle, -5);
    const Color colours[] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.3f, 1}, {0.3f, 0.5f, 1, 1}, {1, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 60; ++i) {
      const float x = -2.4f + 0.08f * static_cast<float>(i), y = -3 + 0.1f * static_cast<float>(i % 17);
      const Color& colour = colours[i % 4];
      Mesh({x, y, 0}, MeshKind::Sphere, 0.24f, colour, 10);                         // balls, overlapping
      Mesh({x + 0.05f, y + 1.5f, 0}, MeshKind::Cylinder, 0.28f, colour, 11);          // coins
      Sprite({x, y + 3, 0}, {0.5f, 0.63f, 1, 0.38f}, {0.24f, 0.24f}, SpriteShape::Circle, 1);  // see-through glow
      Sprite({x, y + 3, 0}, colour, {0.16f, 0.16f}, SpriteShape::Circle, 2);
      Sprite({x, y - 1.5f, 0}, {0.18f, 0.55f, 0.24f, 0.9f}, {0.42f, 0.22f}, SpriteShape::RoundedRectangle, 20,
             static_cast<float>(i * 7));  // turned notes
    }
    // Text between stamps: a ball under it and one over it, so the order of the two ways shows.
    Mesh({0, 2.5f, 0}, MeshKind::Sphere, 0.5f, colours[0], 29);
    Text({0, 2.5f, 0}, "PEG", {1, 1, 1, 1}, 30);
    Mesh({0.2f, 2.5f, 0}, MeshKind::Sphere, 0.3f, colours[2], 31);
    // Too large for a stamp: drawn by SDL between stamps.
    Mesh({-1.5f, 1, 0}, MeshKind::Circle, 2, {1, 1, 1, 0.5f}, 12);
    auto& sparks = *CreateAt("sparks", {0, 0, 0}).AddComponent<engine::ParticleSystem>();
    sparks.SetPlayOnAwake(false);
    std::vector<engine::Particle> particles(20);
    for (std::size_t i = 0; i < particles.size(); ++i) {
      particles[i].position = {-2 + 0.2f * static_cast<float>(i), 3.5f, 0};
      particles[i].color = {1, 0.6f, 0.1f, 0.2f + 0.04f * static_cast<float>(i)};
      particles[i].size = 0.1f + 0.01f * static_cast<float>(i);
    }
    sparks.SetParticles(particles);
    // The interface over it: a bar filled part way (drawn through a clip) and a label.
    auto& canvas = *world.Create("canvas").AddComponent<engine::Canvas>();
    auto& bar = world.Create("bar", &canvas.gameObject());
    auto& rect = *bar.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 1700});
    rect.SetSizeDelta({800, 90});
    auto& image = *bar.AddComponent<engine::Image>();
    image.SetSpriteName("rounded");
    image.SetColor({0.9f, 0.3f, 0.6f, 0.85f});
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetFillAmount(0.6f);
  }
  // Renders the scene through SDL, then straight, and expects the two pictures to agree: SDL's
  // blends round each layer down a little, ours to the nearest, so a few levels apart where
  // several see-through layers meet, and nowhere a pixel out of place. Returns both frames' stats.
  std::pair<engine::RenderStats, engine::RenderStats> ExpectSamePicture() {
    renderer.SetStraightDrawing(false);
    const engine::RenderStats throughSdl = Render();
    const auto expected = Picture();
    renderer.SetStraightDrawing(true);
    EXPECT_TRUE(renderer.DrawsStraight()) << "an offscreen target's picture is known";
    const engine::RenderStats straight = Render();
    const auto actual = Picture();
    int worst = 0, differing = 0;
    double total = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
      const int d = std::max({std::abs(byte(expected[i].r) - byte(actual[i].r)),
                              std::abs(byte(expected[i].g) - byte(actual[i].g)),
                              std::abs(byte(expected[i].b) - byte(actual[i].b))});
      if (d > 0) ++differing;
      total += d;
      if (d > worst) {
        worst = d;
        worstAt = i;
      }
    }
    const auto column = static_cast<int>(worstAt % 540), row = static_cast<int>(worstAt / 540);
    EXPECT_LT(total / static_cast<double>(expected.size()), 0.5) << "on average under half a level";
    EXPECT_LE(worst, 6) << differing << " pixels differ; the most at column " << column << ", row " << row << ": "
                        << render_testing::Describe(expected[worstAt]) << " through SDL, "
                        << render_testing::Describe(actual[worstAt]) << " straight";
    return {throughSdl, straight};
  }
  std::vector<engine::Color> Picture() {
    std::vector<engine::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(target.Width()) * target.Height());
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
};

TEST_F(StraightDrawing, GivesTheSamePictureAsDrawingThroughSdl) {
  BuildScene();
  const auto [throughSdl, straight] = ExpectSamePicture();
  EXPECT_EQ(throughSdl.straightBlocks, 0);
  EXPECT_GT(straight.straightBlocks, 300) << "balls, coins, discs, notes and the text";
  EXPECT_GT(straight.copyCalls, 0);
}

// Text pictures blended by our own code sit where SDL puts them, in whole pixels, and a text
// drawn at another size than its picture's is stretched as SDL stretches it: each case a label
// at a place between pixels and a size that is or is not the picture's own, plain or outlined,
// whole or cut by the picture's edge (which goes to SDL when stretched), over a ball.
struct TextCase {
  const char* what;
  float x, y;  // pixels from the centre of the picture
  int fontSize;
  float characterSize;
  Color color;
  bool outlined;
  bool straight;  // whether the text itself is blended by our code
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.what; }

class StraightText : public StraightDrawing, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StraightText, LandsAndStretchesAsSdlDrawsIt) {
  const TextCase& c = GetParam();
  const Vector3 at{c.x / render_testing::PixelsPerUnit(), c.y / render_testing::PixelsPerUnit(), 0};
  AddCamera();
  Mesh(at, MeshKind::Sphere, 0.4f, {0.2f, 0.3f, 1, 1}, 0);
  auto& label = *CreateAt("label", at).AddComponent<engine::TextMesh>();
  label.SetText("Pegs 1,250");
  label.SetColor(c.color);
  label.SetFontSize(c.fontSize);
  label.SetCharacterSize(c.characterSize);
  if (c.outlined) label.SetOutlineColor({0, 0, 0, 0.8f});
  const auto [throughSdl, straight] = ExpectSamePicture();
  EXPECT_GT(throughSdl.copyCalls, 0) << "the text is drawn";
  EXPECT_EQ(straight.straightBlocks > 1, c.straight) << "the ball is one block, the text's copies the others: " << straight.straightBlocks << " blocks, " << straight.copyCalls << " copies";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StraightText,
    // At about 83 pixels a world unit: a line height of 17.0012 pixels is drawn at 17 and copied
    // at its own size; 17.46 is drawn at 17 and stretched; 17.69 is drawn at 18 and shrunk.
    ::testing::Values(TextCase{"own size, between pixels", 0.31f, 0.77f, 10, 0.02045f, {1, 1, 1, 1}, false, true},
                      TextCase{"stretched a little", 0.5f, 0.25f, 10, 0.021f, {1, 0.8f, 0.2f, 1}, false, true},
                      TextCase{"shrunk, see-through", -80.6f, 70.2f, 16, 0.0133f, {0.3f, 0.9f, 0.4f, 0.7f}, false, true},
                      TextCase{"outlined and stretched", 30.4f, -150.5f, 12, 0.0205f, {1, 1, 1, 1}, true, true},
                      TextCase{"cut by the left edge, stretched", -262.3f, 0, 20, 0.0135f, {1, 0.4f, 0.4f, 1}, true, false},
                      TextCase{"cut by the top edge, own size", 0.2f, 478.6f, 20, 0.01203f, {0.4f, 0.6f, 1, 1}, false, true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return "case" + std::to_string(info.index); });

// The blend itself, pixel by pixel, against the sums it stands for; and what it leaves alone.
TEST(SurfaceBlitter, BlendsTintsAndClipsLikeTheBlendMode) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture, nullptr);
  struct Case {
    std::uint32_t source, destination;
    SDL_Color tint;
    std::uint32_t expected;
  };
  const SDL_Color white{255, 255, 255, 255};
  const Case cases[] = {
      {0xFF102030, 0xFF808080, white, 0xFF102030},                // opaque: copied
      {0x00FFFFFF, 0xFF808080, white, 0xFF808080},                // clear: untouched
      {0x80FF0000, 0xFF0000FF, white, 0xFF80007F},                // half red over blue
      {0x80FFFFFF, 0x00000000, white, 0x80808080},                // over nothing: alpha adds up
      {0xFFFFFFFF, 0xFF000000, {255, 0, 0, 255}, 0xFFFF0000},     // tinted red
      {0xFFFFFFFF, 0xFF000000, {255, 255, 255, 0}, 0xFF000000},   // tinted clear
      {0xFFC8C8C8, 0xFF000000, {128, 128, 128, 128}, 0xFF323232}, // tint halves colour and alpha
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE("case " + std::to_string(n));
    // Eight wide, so the four-at-once path and the one-at-a-time tail both run.
    std::vector<std::uint32_t> source(8, c.source);
    auto* row = static_cast<std::uint32_t*>(picture->pixels);
    std::fill(row, row + 8, c.destination);
    engine::SurfaceBlitter blitter;
    blitter.SetTarget(picture);
    blitter.Blend({source.data(), 8, 0}, {0, 0}, {0, 0, 8, 1}, c.tint);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(row[x], c.expected) << "column " << x;
  }
  // A clip and the picture's own edges keep pixels outside them as they were.
  auto* rows = static_cast<std::uint32_t*>(picture->pixels);
  std::fill(rows, rows + 16, 0xFF000000u);
  const std::vector<std::uint32_t> red(64, 0xFFFF0000u);
  engine::SurfaceBlitter blitter;
  blitter.SetTarget(picture);
  const SDL_Rect clip{2, 0, 3, 2};
  blitter.SetClip(&clip);
  blitter.Blend({red.data(), 8, 0}, {0, 0}, {-4, -4, 12, 12}, {255, 255, 255, 255});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(rows[y * 8 + x], x >= 2 && x < 5 ? 0xFFFF0000u : 0xFF000000u) << x << ", " << y;
  // Another pixel format is not blended into at all.
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_ABGR8888);
  blitter.SetTarget(other);
  EXPECT_FALSE(blitter.HasTarget());
  SDL_FreeSurface(other);
  SDL_FreeSurface(picture);
}

}  // namespace
