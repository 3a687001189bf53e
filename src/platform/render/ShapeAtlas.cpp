#include "platform/render/ShapeAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/ShapeShading.h"

namespace engine {

namespace {

using Pixels = std::vector<std::uint32_t>;  // ARGB8888, kSize x kSize

std::uint32_t Pack(float r, float g, float b, float a) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Fills the cell at (x0, y0) of side `size` pixel by pixel; `shade` gets the offset of the pixel
// centre from the cell centre and the radius of the shape (the cell less its margin).
template <class Shade>
void FillCell(Pixels& pixels, int x0, int y0, int size, Shade shade) {
  const float centre = static_cast<float>(size) / 2;
  const float radius = centre - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      pixels[static_cast<std::size_t>((y0 + y) * ShapeAtlas::kSize + x0 + x)] =
          shade(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre, radius);
}

std::uint32_t DiscTexel(float dx, float dy, float radius) {
  return Pack(1, 1, 1, ShapeShading::DiscCoverage(dx, dy, radius));
}

// Only the shaded body: the highlight is a white spot of its own drawn over it, so that it stays
// white on a ball of any tint.
std::uint32_t BallTexel(float dx, float dy, float radius) {
  const float shade = ShapeShading::BallShade(dx, dy, radius);
  return Pack(shade, shade, shade, ShapeShading::DiscCoverage(dx, dy, radius));
}

std::uint32_t HighlightTexel(float dx, float dy, float radius) {
  return Pack(1, 1, 1, ShapeShading::HighlightAlpha(dx, dy, radius));
}

}  // namespace

ShapeAtlas::ShapeAtlas(SDL_Renderer* renderer) {
  Pixels pixels(static_cast<std::size_t>(kSize) * kSize, 0x00FFFFFFu);  // transparent white
  for (std::size_t level = 0; level < kLevels.size(); ++level) {
    const int x = LevelX(level), size = kLevels[level];
    FillCell(pixels, x, kDiscRow * kRowHeight, size, DiscTexel);
    FillCell(pixels, x, kBallRow * kRowHeight, size, BallTexel);
    FillCell(pixels, x, kHighlightRow * kRowHeight, size, HighlightTexel);
  }
  for (int y = 0; y < kWhiteSize; ++y)
    for (int x = 0; x < kWhiteSize; ++x) pixels[static_cast<std::size_t>(y * kSize + kWhiteX + x)] = 0xFFFFFFFFu;

  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
  if (!texture_) {
    Log::Error(std::string("SceneRenderer: could not make the shape atlas: ") + SDL_GetError());
    return;
  }
  SDL_UpdateTexture(texture_, nullptr, pixels.data(), kSize * 4);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

ShapeAtlas::~ShapeAtlas() {
  if (texture_) SDL_DestroyTexture(texture_);
}

AtlasRegion ShapeAtlas::White() const {
  constexpr float inset = 2;
  constexpr float size = kSize;
  return {(kWhiteX + inset) / size, inset / size, (kWhiteX + kWhiteSize - inset) / size,
          (kWhiteSize - inset) / size, 1};
}

std::size_t ShapeAtlas::LevelFor(float diameterPixels) {
  // Nearest in scale, not in pixels: a shape between two levels takes the one it is fewer times
  // bigger or smaller than, so the boundary between two levels is their geometric mean.
  static const std::array<float, kLevels.size() - 1> boundaries = [] {
    std::array<float, kLevels.size() - 1> between{};
    for (std::size_t i = 0; i + 1 < kLevels.size(); ++i)
      between[i] = std::sqrt(static_cast<float>((kLevels[i] - 2) * (kLevels[i + 1] - 2)));
    return between;
  }();
  std::size_t level = 0;
  while (level < boundaries.size() && diameterPixels > boundaries[level]) ++level;
  return level;
}

int ShapeAtlas::LevelX(std::size_t level) {
  int x = 0;
  for (std::size_t i = 0; i < level; ++i) x += kLevels[i];
  return x;
}

AtlasRegion ShapeAtlas::Cell(Row row, float diameterPixels) const {
  const std::size_t level = LevelFor(diameterPixels);
  const float size = static_cast<float>(kLevels[level]);
  const float x = static_cast<float>(LevelX(level));
  const float y = static_cast<float>(row * kRowHeight);
  constexpr float atlas = kSize;
  return {x / atlas, y / atlas, (x + size) / atlas, (y + size) / atlas, size / (size - 2)};
}

}  // namespace engine
