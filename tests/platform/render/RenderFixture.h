#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "support/World.h"

namespace render_testing {

constexpr engine::Color kBackground{0.1f, 0.2f, 0.3f, 1};
constexpr float kCameraDistance = 10;
// Pixels per world unit on the z = 0 plane seen from kCameraDistance with the default lens.
inline float PixelsPerUnit() { return 960 / (2 * kCameraDistance * std::tan(3.14159265f / 6)); }

// A box of pixels, rows counted from the top as images have them.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  float CentreX() const { return static_cast<float>(left + right) / 2; }
  float CentreY() const { return static_cast<float>(top + bottom) / 2; }
};

// A world drawn into a 540 x 960 offscreen picture (the default Screen), with a camera at
// z = -10 looking at the z = 0 plane when the test adds one. The screen size is put back
// afterwards.
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() { engine::Screen::Reset(); }
  ~RenderFixture() override { engine::Screen::Reset(); }

  engine::Camera& AddCamera(engine::Color background = kBackground, const std::string& tag = "MainCamera") {
    auto& object = world.Create("camera");
    object.SetTag(tag);
    object.transform().SetPosition({0, 0, -kCameraDistance});
    auto& camera = *object.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(background);
    return camera;
  }
  engine::GameObject& CreateAt(const std::string& name, engine::Vector3 position) {
    auto& object = world.Create(name);
    object.transform().SetPosition(position);
    return object;
  }

  const engine::RenderStats& Render() {
    renderer.Render(world.scene());
    return renderer.LastStats();
  }
  engine::Color Pixel(int x, int yFromTop) const { return target.PixelAt(x, yFromTop); }
  // The pixel a point of the z = 0 plane lands on, with the fixture's camera.
  static int ColumnOf(float worldX) { return static_cast<int>(std::lround(270 + worldX * PixelsPerUnit())); }
  static int RowOf(float worldY) { return static_cast<int>(std::lround(480 - worldY * PixelsPerUnit())); }

  // The smallest box holding every pixel that passes `match`; nothing when none does.
  std::optional<PixelBox> BoxOf(const std::function<bool(engine::Color)>& match) const {
    std::optional<PixelBox> box;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) {
        if (!match(Pixel(x, y))) continue;
        if (!box) box = PixelBox{x, y, x, y};
        box->left = std::min(box->left, x);
        box->right = std::max(box->right, x);
        box->top = std::min(box->top, y);
        box->bottom = std::max(box->bottom, y);
      }
    return box;
  }

  testing_support::World world;  // first: its log capture outlives the renderer
  engine::OffscreenTarget target{540, 960};
  engine::SceneRenderer renderer{target.renderer()};
};

// Channels within `tolerance` (bytes of difference allowed, out of 255).
inline bool Near(engine::Color a, engine::Color b, float tolerance = 3) {
  const float t = tolerance / 255;
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

// "Mostly this colour": a hue test for pixels that an edge or a glyph may have blended.
inline bool Reddish(engine::Color c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; }
inline bool Greenish(engine::Color c) { return c.g > 0.6f && c.r < 0.35f && c.b < 0.35f; }
inline bool Bluish(engine::Color c) { return c.b > 0.6f && c.r < 0.35f && c.g < 0.35f; }

// Writes a picture of one colour as a PNG (a stand-in for an image asset).
inline void WritePicture(const std::filesystem::path& file, int width, int height, SDL_Color color) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, color.r, color.g, color.b, color.a));
  ASSERT_EQ(IMG_SavePNG(picture, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(picture);
}

inline std::string Describe(engine::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace render_testing
