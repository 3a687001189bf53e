#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/ShapeAtlas.h"
#include "platform/render/StampCache.h"

namespace engine {

class GeometryBatch;

// Where a shape goes on screen: its centre (pixels, y down as SDL has it), half its size along
// its own axes, and its turn (radians, clockwise on screen).
struct Placement {
  SDL_FPoint centre{0, 0};
  float halfWidth = 0;
  float halfHeight = 0;
  float angle = 0;
};

// Draws the built-in shapes as quads of the shape atlas into the batch: rectangles from the
// white block, discs and balls from the mip level nearest their size, rounded rectangles as a
// grid of four disc quarters and white pieces. With stamps, discs, balls and small boxes (turned
// or not) come from stamps, and large upright rectangles from slab tiles and disc-stamp corners,
// all drawn one to one in whole pixels; small turned boxes turn in steps (StampCache::kTurnSteps). Everything here uses
// the one atlas texture, so consecutive shapes stay in one batch. Shapes wholly off screen are
// skipped. Borrows the atlas, the stamps (optional) and the batch from the SceneRenderer.
class ShapePainter {
 public:
  ShapePainter(ShapeAtlas& atlas, StampCache* stamps, GeometryBatch& batch);

  // The frame number (stamps in use this frame are kept) and the size of the picture.
  void BeginFrame(std::uint64_t frame, float viewWidth, float viewHeight);

  // Corners rounder than this many pixels are drawn; smaller ones cannot be seen, and a square
  // one is a single quad instead of nine.
  static constexpr float kSmallestCorner = 2;

  void Rect(const Placement& at, SDL_Color color);
  // `cornerRadius` in pixels, at most half the shorter side.
  void RoundedRect(const Placement& at, float cornerRadius, SDL_Color color);
  // A disc stretched to the placement (a circle when the halves are equal). `mayStamp` is off
  // for shapes whose colour or size changes every frame (particles), which would only churn
  // the stamps of their colour: a small one is then copied from a white stamp of its size,
  // tinted.
  void Ellipse(const Placement& at, SDL_Color color, bool mayStamp = true);
  // A shaded ball lit from the upper left of the screen (the turn is ignored).
  void Ball(const Placement& at, SDL_Color color);
  // A coin seen face on: a disc with a darker rim (with stamps, one copy of the whole coin).
  void Coin(const Placement& at, SDL_Color color);
  // Any texture (an image) stretched over the placement; `region` picks the part shown.
  void Textured(SDL_Texture* texture, const Placement& at, const AtlasRegion& region, SDL_Color color);
  // A polygon given in the placement's own frame (pixels from its centre, y down), convex
  // around its first point, textured by mapping the placement's rectangle onto `region`.
  void Fan(SDL_Texture* texture, const Placement& at, const AtlasRegion& region,
           std::span<const SDL_FPoint> localPoints, SDL_Color color);

  // Stamps to use for discs and balls, or none.
  void UseStamps(StampCache* stamps) { stamps_ = stamps; }
  bool UsesStamps() const { return stamps_ != nullptr; }
  SDL_Texture* AtlasTexture() const { return atlas_->Texture(); }
  const ShapeAtlas& Atlas() const { return *atlas_; }

 private:
  bool OnScreen(const Placement& at, float outset) const;
  // Quad over [x0, x1] x [y0, y1] of the placement's frame.
  void LocalQuad(SDL_Texture* texture, const Placement& at, float x0, float y0, float x1, float y1,
                 const AtlasRegion& region, SDL_Color color);
  // One textured quad, cut to the picture first when it reaches far past it.
  void AddQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const AtlasRegion& region, SDL_Color color);
  void ClipFan(float left, float right, float top, float bottom);
  // Draws a stamp of the shape when one fits; false when the caller must draw it tinted.
  bool Stamped(const Placement& at, SDL_Color color, StampCache::Kind kind);
  // The upright pixel rectangle [left, right) x [top, bottom): tiles of a slab when there is
  // one, else a tinted white quad.
  void FillPixels(int left, int top, int right, int bottom, SDL_Color color);
  // A box small enough for a stamp, at the nearest turn step: one quad; false when none fits.
  bool StampedBox(const Placement& at, float cornerRadius, SDL_Color color);
  // A stamp's block centred on `centre`, in whole pixels, untinted unless `tint` says otherwise.
  void PlaceBlock(SDL_FPoint centre, const StampCache::Stamp& stamp, SDL_Color tint = {255, 255, 255, 255});
  // Stamp texels at `texel` (atlas pixels) copied one to one onto `to`.
  void Block(SDL_Point texel, const SDL_Rect& to, SDL_Color tint);
  // A small disc from a white stamp of its size, tinted; false when none fits.
  bool TintedStamp(const Placement& at, SDL_Color color);
  // A large upright rounded rectangle of whole pixels from stamps: disc-stamp quarters for the
  // corners, slab tiles for the rest; false when no stamp fits.
  bool StampedRoundedRect(const Placement& at, float cornerRadius, SDL_Color color);
  void RoundedGrid(const Placement& at, float cornerRadius, SDL_Color color);

  ShapeAtlas* atlas_;
  StampCache* stamps_;
  GeometryBatch* batch_;
  std::uint64_t frame_ = 0;
  float viewWidth_ = 0;
  float viewHeight_ = 0;
  std::vector<SDL_Vertex> fan_;  // reused for fans
};

}  // namespace engine
