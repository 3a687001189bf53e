#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/render/ShapeAtlas.h"

namespace engine {

struct RenderStats;

// Collects textured triangles that share one texture and hands them to SDL in one
// SDL_RenderGeometry call. A batch is sent when the texture changes or when the owner flushes
// (before anything drawn by other means, such as text copies or a clip change), so the drawing
// order is kept. The buffers keep their capacity, so a warm frame allocates nothing.
class GeometryBatch {
 public:
  explicit GeometryBatch(SDL_Renderer* renderer);

  // Counts the calls and vertices sent from now on into `stats`.
  void CountInto(RenderStats& stats) { stats_ = &stats; }
  // A quad with corners in order (top-left, top-right, bottom-right, bottom-left of the region)
  // and one colour. The index order (0 1 2, 0 2 3) is the one SDL's software renderer
  // recognises as a rectangle, which it then draws as a block copy.
  void AddQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const AtlasRegion& region, SDL_Color color);
  // A fan of triangles around `vertices[0]` through the others in order.
  void AddFan(SDL_Texture* texture, std::span<const SDL_Vertex> vertices);
  // Sends what is queued.
  void Flush();

 private:
  void Use(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  RenderStats* stats_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
