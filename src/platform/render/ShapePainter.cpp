#include "platform/render/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/GeometryBatch.h"
#include "platform/render/RenderColor.h"
#include "platform/render/ShapeShading.h"
#include "platform/render/StampCache.h"

namespace engine {

namespace {

constexpr SDL_Color kUntinted{255, 255, 255, 255};
// The most any disc region reaches past its disc (the smallest level's margin), for culling
// before the level is looked up.
constexpr float kLargestOutset = static_cast<float>(ShapeAtlas::kLevels[0]) / (ShapeAtlas::kLevels[0] - 2);

SDL_FPoint ToScreen(const Placement& at, float x, float y) {
  if (at.angle == 0) return {at.centre.x + x, at.centre.y + y};
  const float c = std::cos(at.angle), s = std::sin(at.angle);
  return {at.centre.x + x * c - y * s, at.centre.y + x * s + y * c};
}

Placement Scaled(const Placement& at, float factor) {
  return {at.centre, at.halfWidth * factor, at.halfHeight * factor, at.angle};
}

}  // namespace

ShapePainter::ShapePainter(ShapeAtlas& atlas, StampCache* stamps, GeometryBatch& batch)
    : atlas_(&atlas), stamps_(stamps), batch_(&batch) {}

void ShapePainter::BeginFrame(std::uint64_t frame, float viewWidth, float viewHeight) {
  frame_ = frame;
  viewWidth_ = viewWidth;
  viewHeight_ = viewHeight;
}

bool ShapePainter::OnScreen(const Placement& at, float outset) const {
  const float reach = std::max(at.halfWidth, at.halfHeight) * outset * (at.angle == 0 ? 1.0f : 1.415f) + 1;
  return at.centre.x + reach >= 0 && at.centre.x - reach <= viewWidth_ && at.centre.y + reach >= 0 &&
         at.centre.y - reach <= viewHeight_;
}

void ShapePainter::LocalQuad(SDL_Texture* texture, const Placement& at, float x0, float y0, float x1, float y1,
                             const AtlasRegion& region, SDL_Color color) {
  if (at.angle == 0) {
    // SDL turns an upright quad into a block copy of whole pixels, truncating its edges, which
    // would shift shapes up and left; rounded here, edges shared by two quads stay shared.
    const float left = std::round(at.centre.x + x0), right = std::round(at.centre.x + x1);
    const float top = std::round(at.centre.y + y0), bottom = std::round(at.centre.y + y1);
    if (right <= left || bottom <= top) return;
    const SDL_FPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return AddQuad(texture, corners, region, color);
  }
  const SDL_FPoint corners[4] = {ToScreen(at, x0, y0), ToScreen(at, x1, y0), ToScreen(at, x1, y1),
                                 ToScreen(at, x0, y1)};
  AddQuad(texture, corners, region, color);
}

// The software renderer turns a textured quad into a scaled copy and sets up scratch pictures of
// the quad's whole size, cut to the picture only afterwards: a shape right in front of the camera
// cost gigabytes and seconds a frame, or crashed. A quad reaching far past the picture is cut to
// it (and a pixel around) here, with its texture coordinates, and drawn as the polygon left.
void ShapePainter::AddQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const AtlasRegion& region,
                           SDL_Color color) {
  bool farOut = false;
  for (const SDL_FPoint& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // no place on the picture at all
    farOut = farOut || p.x < -viewWidth_ || p.x > 2 * viewWidth_ || p.y < -viewHeight_ || p.y > 2 * viewHeight_;
  }
  if (!farOut) return batch_->AddQuad(texture, corners, region, color);
  fan_.assign({{corners[0], color, {region.u0, region.v0}},
               {corners[1], color, {region.u1, region.v0}},
               {corners[2], color, {region.u1, region.v1}},
               {corners[3], color, {region.u0, region.v1}}});
  ClipFan(-1, viewWidth_ + 1, -1, viewHeight_ + 1);
  batch_->AddFan(texture, fan_);
}

// Cuts the convex polygon in fan_ to left <= x <= right, top <= y <= bottom, one side at a time.
void ShapePainter::ClipFan(float left, float right, float top, float bottom) {
  struct Side {
    bool vertical;  // a limit on x, else on y
    float limit;
    bool keepBelow;
  };
  const Side sides[4] = {{true, left, false}, {true, right, true}, {false, top, false}, {false, bottom, true}};
  std::vector<SDL_Vertex> kept;
  for (const Side& side : sides) {
    auto along = [&](const SDL_Vertex& v) { return side.vertical ? v.position.x : v.position.y; };
    auto inside = [&](const SDL_Vertex& v) { return side.keepBelow ? along(v) <= side.limit : along(v) >= side.limit; };
    kept.clear();
    for (std::size_t i = 0; i < fan_.size(); ++i) {
      const SDL_Vertex& a = fan_[i];
      const SDL_Vertex& b = fan_[(i + 1) % fan_.size()];
      if (inside(a)) kept.push_back(a);
      if (inside(a) == inside(b)) continue;
      const float t = (side.limit - along(a)) / (along(b) - along(a));
      kept.push_back({{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
                      a.color,
                      {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}});
    }
    fan_.swap(kept);
  }
}

void ShapePainter::Rect(const Placement& at, SDL_Color color) {
  if (!OnScreen(at, 1)) return;
  if (stamps_ && at.angle == 0) {
    auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    return FillPixels(edge(at.centre.x - at.halfWidth), edge(at.centre.y - at.halfHeight),
                      edge(at.centre.x + at.halfWidth), edge(at.centre.y + at.halfHeight), color);
  }
  if (stamps_ && StampedBox(at, 0, color)) return;
  LocalQuad(AtlasTexture(), at, -at.halfWidth, -at.halfHeight, at.halfWidth, at.halfHeight, atlas_->White(), color);
}

void ShapePainter::FillPixels(int left, int top, int right, int bottom, SDL_Color color) {
  // What lies off the picture is not drawn anyway: clamping saves the tiles.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, static_cast<int>(std::ceil(viewWidth_)));
  bottom = std::min(bottom, static_cast<int>(std::ceil(viewHeight_)));
  if (right <= left || bottom <= top) return;
  const auto slab = stamps_ ? stamps_->Slab(PackedRgba(color), frame_) : std::nullopt;
  if (!slab) {
    const SDL_FPoint corners[4] = {{static_cast<float>(left), static_cast<float>(top)},
                                   {static_cast<float>(right), static_cast<float>(top)},
                                   {static_cast<float>(right), static_cast<float>(bottom)},
                                   {static_cast<float>(left), static_cast<float>(bottom)}};
    return batch_->AddQuad(AtlasTexture(), corners, atlas_->White(), color);
  }
  constexpr int tile = StampCache::kLargeSlot;
  for (int y = top; y < bottom; y += tile) {
    for (int x = left; x < right; x += tile) {
      const int w = std::min(tile, right - x), h = std::min(tile, bottom - y);
      Block(slab->texel, {x, y, w, h}, kUntinted);
    }
  }
}

void ShapePainter::RoundedRect(const Placement& at, float cornerRadius, SDL_Color color) {
  const float r = std::clamp(cornerRadius, 0.0f, std::min(at.halfWidth, at.halfHeight));
  if (r < kSmallestCorner) return Rect(at, color);
  if (!OnScreen(at, 1)) return;
  if (stamps_ && (StampedBox(at, r, color) || (at.angle == 0 && StampedRoundedRect(at, r, color)))) return;
  RoundedGrid(at, r, color);
}

bool ShapePainter::StampedBox(const Placement& at, float cornerRadius, SDL_Color color) {
  const auto width = static_cast<int>(std::lround(2 * at.halfWidth));
  const auto height = static_cast<int>(std::lround(2 * at.halfHeight));
  // The nearest of the turn steps; half a turn round, a box looks the same.
  const auto steps = static_cast<int>(std::lround(at.angle / std::numbers::pi_v<float> * StampCache::kTurnSteps));
  const int turn = ((steps % StampCache::kTurnSteps) + StampCache::kTurnSteps) % StampCache::kTurnSteps;
  const int corner = std::min(static_cast<int>(std::lround(cornerRadius)), std::min(width, height) / 2);
  const StampCache::Shape shape{StampCache::Kind::Box, PackedRgba(color), width, height, corner, turn};
  if (width < 1 || height < 1 || StampCache::BlockSize(shape) > StampCache::kLargeSlot) return false;
  const auto stamp = stamps_->Find(shape, frame_);
  if (!stamp) return false;
  PlaceBlock(at.centre, *stamp);
  return true;
}

void ShapePainter::PlaceBlock(SDL_FPoint centre, const StampCache::Stamp& stamp, SDL_Color tint) {
  // Whole pixels and the block's own size: the software renderer then copies it one to one.
  const auto block = static_cast<float>(stamp.blockSize);
  const auto left = static_cast<int>(std::round(centre.x - block / 2));
  const auto top = static_cast<int>(std::round(centre.y - block / 2));
  Block(stamp.texel, {left, top, stamp.blockSize, stamp.blockSize}, tint);
}

void ShapePainter::Block(SDL_Point texel, const SDL_Rect& to, SDL_Color tint) {
  batch_->AddBlock(AtlasTexture(), stamps_->Texels(), texel, to, tint);
}

// A white disc stamp of the shape's pixel size, tinted as it is copied: one stamp per size
// serves every colour, and the copy is one to one (a scaled copy costs the software renderer
// far more, and its smoothing sets up scratch pictures on the heap each time).
bool ShapePainter::TintedStamp(const Placement& at, SDL_Color color) {
  if (!stamps_ || std::abs(at.halfWidth - at.halfHeight) > 0.25f) return false;
  const auto diameter = static_cast<int>(std::lround(at.halfWidth * 2));
  const StampCache::Shape shape{StampCache::Kind::Disc, PackedRgba(kUntinted), diameter};
  if (diameter < 1 || StampCache::BlockSize(shape) > StampCache::kSmallSlot) return false;
  const auto stamp = stamps_->Find(shape, frame_);
  if (!stamp) return false;
  PlaceBlock(at.centre, *stamp, color);
  return true;
}

bool ShapePainter::StampedRoundedRect(const Placement& at, float cornerRadius, SDL_Color color) {
  auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
  const int left = edge(at.centre.x - at.halfWidth), right = edge(at.centre.x + at.halfWidth);
  const int top = edge(at.centre.y - at.halfHeight), bottom = edge(at.centre.y + at.halfHeight);
  const int r = std::min(edge(cornerRadius), std::min(right - left, bottom - top) / 2);
  if (r < 1) return false;
  const auto disc = stamps_->Find({StampCache::Kind::Disc, PackedRgba(color), 2 * r}, frame_);
  if (!disc) return false;
  // The disc's block is 2r + 2 texels: each quarter is r + 1 of them, its outer one the margin,
  // so a quarter's quad reaches a pixel past the rectangle, where the margin is clear.
  const int q = r + 1;
  auto corner = [&](int x, int y, int column, int row) {
    Block({disc->texel.x + column * q, disc->texel.y + row * q}, {x, y, q, q}, kUntinted);
  };
  corner(left - 1, top - 1, 0, 0);
  corner(right - r, top - 1, 1, 0);
  corner(right - r, bottom - r, 1, 1);
  corner(left - 1, bottom - r, 0, 1);
  FillPixels(left + r, top, right - r, top + r, color);
  FillPixels(left, top + r, right, bottom - r, color);
  FillPixels(left + r, bottom - r, right - r, bottom, color);
  return true;
}

void ShapePainter::RoundedGrid(const Placement& at, float r, SDL_Color color) {
  const float w = at.halfWidth, h = at.halfHeight;
  // A 3 x 3 grid of pieces on shared lines: the corners are the disc's quarters, the rest is
  // white. No piece's edge ends partway along another's, so turned pieces meet without cracks.
  const float xs[4] = {-w, -w + r, w - r, w};
  const float ys[4] = {-h, -h + r, h - r, h};
  const AtlasRegion disc = atlas_->Disc(2 * r).Content();
  const float uc = (disc.u0 + disc.u1) / 2, vc = (disc.v0 + disc.v1) / 2;
  const float us[4] = {disc.u0, uc, uc, disc.u1};
  const float vs[4] = {disc.v0, vc, vc, disc.v1};
  const AtlasRegion white = atlas_->White();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;  // a pill has no middle
      const bool corner = row != 1 && column != 1;
      const AtlasRegion region = corner ? AtlasRegion{us[column], vs[row], us[column + 1], vs[row + 1], 1} : white;
      LocalQuad(AtlasTexture(), at, xs[column], ys[row], xs[column + 1], ys[row + 1], region, color);
    }
  }
}

bool ShapePainter::Stamped(const Placement& at, SDL_Color color, StampCache::Kind kind) {
  if (!stamps_ || std::abs(at.halfWidth - at.halfHeight) > 0.25f) return false;
  const auto diameter = static_cast<int>(std::lround(at.halfWidth * 2));
  const auto stamp = stamps_->Find({kind, PackedRgba(color), diameter}, frame_);
  if (!stamp) return false;
  PlaceBlock(at.centre, *stamp);
  return true;
}

void ShapePainter::Ellipse(const Placement& at, SDL_Color color, bool mayStamp) {
  if (!OnScreen(at, kLargestOutset)) return;
  if (mayStamp ? Stamped(at, color, StampCache::Kind::Disc) : TintedStamp(at, color)) return;
  const AtlasRegion disc = atlas_->Disc(2 * std::max(at.halfWidth, at.halfHeight));
  const float w = at.halfWidth * disc.outset, h = at.halfHeight * disc.outset;
  LocalQuad(AtlasTexture(), at, -w, -h, w, h, disc, color);
}

void ShapePainter::Ball(const Placement& at, SDL_Color color) {
  const Placement upright{at.centre, at.halfWidth, at.halfHeight, 0};
  if (!OnScreen(upright, kLargestOutset)) return;
  if (Stamped(upright, color, StampCache::Kind::Ball)) return;
  const AtlasRegion body = atlas_->Ball(2 * std::max(at.halfWidth, at.halfHeight));
  const float w = at.halfWidth * body.outset, h = at.halfHeight * body.outset;
  LocalQuad(AtlasTexture(), upright, -w, -h, w, h, body, color);
  const float spotW = at.halfWidth * ShapeShading::kHighlightRadius;
  const float spotH = at.halfHeight * ShapeShading::kHighlightRadius;
  const AtlasRegion spot = atlas_->Highlight(2 * std::max(spotW, spotH));
  const Placement spotAt{{at.centre.x + ShapeShading::kHighlightOffsetX * at.halfWidth,
                          at.centre.y + ShapeShading::kHighlightOffsetY * at.halfHeight},
                         spotW * spot.outset, spotH * spot.outset, 0};
  LocalQuad(AtlasTexture(), spotAt, -spotAt.halfWidth, -spotAt.halfHeight, spotAt.halfWidth, spotAt.halfHeight,
            spot, {255, 255, 255, color.a});
}

void ShapePainter::Coin(const Placement& at, SDL_Color color) {
  const Placement upright{at.centre, at.halfWidth, at.halfHeight, 0};
  if (OnScreen(upright, kLargestOutset) && Stamped(upright, color, StampCache::Kind::Coin)) return;
  auto darker = [](Uint8 channel) { return static_cast<Uint8>(std::lround(channel * ShapeShading::kCoinRimShade)); };
  Ellipse(at, {darker(color.r), darker(color.g), darker(color.b), color.a});
  Ellipse(Scaled(at, ShapeShading::kCoinFace), color);
}

void ShapePainter::Textured(SDL_Texture* texture, const Placement& at, const AtlasRegion& region,
                            SDL_Color color) {
  if (!OnScreen(at, 1)) return;
  LocalQuad(texture, at, -at.halfWidth, -at.halfHeight, at.halfWidth, at.halfHeight, region, color);
}

void ShapePainter::Fan(SDL_Texture* texture, const Placement& at, const AtlasRegion& region,
                       std::span<const SDL_FPoint> localPoints, SDL_Color color) {
  if (localPoints.size() < 3 || at.halfWidth <= 0 || at.halfHeight <= 0) return;
  fan_.clear();
  for (const SDL_FPoint& p : localPoints) {
    const float u = region.u0 + (region.u1 - region.u0) * (p.x + at.halfWidth) / (2 * at.halfWidth);
    const float v = region.v0 + (region.v1 - region.v0) * (p.y + at.halfHeight) / (2 * at.halfHeight);
    fan_.push_back({ToScreen(at, p.x, p.y), color, {u, v}});
  }
  batch_->AddFan(texture, fan_);
}

}  // namespace engine
