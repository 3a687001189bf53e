#pragma once

#include <array>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A part of the shape atlas: texture coordinates (0 to 1) and how far the part reaches past
// the shape it holds (its half size over the shape's radius; 1 for the white block), so a
// painter can size the quad that shows the shape at the wanted size.
struct AtlasRegion {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float outset = 1;

  // The part the shape itself fills, margins cut off (outset 1): for mapping a rectangle onto
  // the shape exactly, as a radial fill of a circle does.
  AtlasRegion Content() const {
    const float cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
    const float hu = (u1 - u0) / (2 * outset), hv = (v1 - v0) / (2 * outset);
    return {cu - hu, cv - hv, cu + hu, cv + hv, 1};
  }
};

// The one texture every untextured shape is drawn from, generated in memory when the renderer
// starts: anti-aliased white discs, shaded grey balls and their white highlights, each at
// several sizes (mip levels, so a shape is sampled from the level nearest its drawn size and
// the software renderer's sampling stays clean), and a white block for rectangles. Vertex
// colours tint them, so shapes of any colour batch into one draw call. The bottom rows are
// left free for stamps (StampCache). Owns the texture; the renderer must outlive it.
class ShapeAtlas {
 public:
  static constexpr int kSize = 1024;
  // Cell sizes of the mip levels, a one-pixel transparent margin included.
  static constexpr std::array<int, 11> kLevels = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
  static constexpr int kStampAreaTop = 768;  // rows from here down belong to stamps

  explicit ShapeAtlas(SDL_Renderer* renderer);
  ~ShapeAtlas();
  ShapeAtlas(const ShapeAtlas&) = delete;
  ShapeAtlas& operator=(const ShapeAtlas&) = delete;

  // Null (with the reason logged) when SDL could not make the texture.
  SDL_Texture* Texture() const { return texture_; }

  AtlasRegion Disc(float diameterPixels) const { return Cell(kDiscRow, diameterPixels); }
  AtlasRegion Ball(float diameterPixels) const { return Cell(kBallRow, diameterPixels); }
  AtlasRegion Highlight(float diameterPixels) const { return Cell(kHighlightRow, diameterPixels); }
  // Opaque white texels for rectangles; sampled away from its edges so nothing bleeds in.
  AtlasRegion White() const;

 private:
  enum Row { kDiscRow, kBallRow, kHighlightRow };
  static constexpr int kRowHeight = 256;
  static constexpr int kWhiteX = 880;  // after the widest row of levels
  static constexpr int kWhiteSize = 8;

  static std::size_t LevelFor(float diameterPixels);
  static int LevelX(std::size_t level);
  AtlasRegion Cell(Row row, float diameterPixels) const;

  SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
