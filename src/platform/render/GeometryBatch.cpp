/*
 * Draws triangles and one-to-one blocks in the order they were asked for, though they reach the
 * picture by two routes. Quads and fans gather in one vertex and index list that goes to SDL in a
 * single call. A block either joins that list as a quad or is blended into the target surface at
 * once, after the list and SDL's own queue have been emptied; sdlBehind_ remembers whether SDL may
 * still hold work.
 */
#include "platform/render/GeometryBatch.h"

#include "platform/render/SceneRenderer.h"

namespace engine {

GeometryBatch::GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {
  // Room for 1024 quads, at four vertices and six indices each.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

void GeometryBatch::Use(SDL_Texture* texture) {
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
}

void GeometryBatch::AddQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const AtlasRegion& region,
                            SDL_Color color) {
  Use(texture);
  // Indices count from the start of the shared list: with one quad already queued, this one starts
  // at 4 and adds 4 5 6, 4 6 7.
  const int first = static_cast<int>(vertices_.size());
  vertices_.push_back({corners[0], color, {region.u0, region.v0}});
  vertices_.push_back({corners[1], color, {region.u1, region.v0}});
  vertices_.push_back({corners[2], color, {region.u1, region.v1}});
  vertices_.push_back({corners[3], color, {region.u0, region.v1}});
  for (const int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + corner);
}

void GeometryBatch::AddBlock(SDL_Texture* texture, const SurfaceBlitter::Source& texels, SDL_Point from,
                             const SDL_Rect& to, SDL_Color tint) {
  if (to.w <= 0 || to.h <= 0) return;
  if (!BlendStraight(texels, from, to, tint)) {
    constexpr float atlas = ShapeAtlas::kSize;
    const auto left = static_cast<float>(to.x), top = static_cast<float>(to.y);
    const auto right = static_cast<float>(to.x + to.w), bottom = static_cast<float>(to.y + to.h);
    const SDL_FPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const auto u = static_cast<float>(from.x), v = static_cast<float>(from.y);
    const AtlasRegion region{u / atlas, v / atlas, (u + static_cast<float>(to.w)) / atlas,
                             (v + static_cast<float>(to.h)) / atlas, 1};
    AddQuad(texture, corners, region, tint);
  }
}

bool GeometryBatch::BlendStraight(const SurfaceBlitter::Source& texels, SDL_Point from, const SDL_Rect& to,
                                  SDL_Color tint) {
  if (!straight_.HasTarget() || !texels.pixels) return false;
  // Flush comes before the test because it can itself raise sdlBehind_; the other way round,
  // triangles just sent could land on top of this block.
  Flush();
  if (sdlBehind_) {
    SDL_RenderFlush(renderer_);  // what SDL was given before lies under this block
    sdlBehind_ = false;
  }
  straight_.Blend(texels, from, to, tint);
  if (stats_) ++stats_->straightBlocks;
  return true;
}

void GeometryBatch::SetClip(const SDL_Rect* clip) {
  // What is queued was asked for under the old clip, so it goes out before the clip changes.
  Flush();
  SDL_RenderSetClipRect(renderer_, clip);
  straight_.SetClip(clip);
}

void GeometryBatch::AddFan(SDL_Texture* texture, std::span<const SDL_Vertex> vertices) {
  if (vertices.size() < 3) return;
  Use(texture);
  const int first = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // Five vertices give 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i)
    for (const int corner : {0, i, i + 1}) indices_.push_back(first + corner);
}

void GeometryBatch::Flush() {
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  sdlBehind_ = true;
  if (stats_) {
    ++stats_->geometryCalls;
    stats_->vertices += static_cast<int>(vertices_.size());
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
