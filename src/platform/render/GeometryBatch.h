#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/render/ShapeAtlas.h"
#include "platform/render/SurfaceBlitter.h"

namespace engine {

struct RenderStats;

// Collects textured triangles that share one texture and hands them to SDL in one
// SDL_RenderGeometry call. A batch is sent when the texture changes or when the owner flushes
// (before anything drawn by other means, such as text copies or a clip change), so the drawing
// order is kept. The buffers keep their capacity, so a warm frame allocates nothing.
//
// Blocks copied one to one (stamps) go the same way, unless the batch draws straight into the
// software renderer's picture (DrawStraightInto): then they are blended there at once, after
// SDL has finished what it was given before, and SDL is given nothing for them.
class GeometryBatch {
 public:
  explicit GeometryBatch(SDL_Renderer* renderer);

  // Counts the calls and vertices sent from now on into `stats`.
  void CountInto(RenderStats& stats) { stats_ = &stats; }
  // A quad with corners in order (top-left, top-right, bottom-right, bottom-left of the region)
  // and one colour. The index order (0 1 2, 0 2 3) is the one SDL's software renderer
  // recognises as a rectangle, which it then draws as a block copy.
  void AddQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const AtlasRegion& region, SDL_Color color);
  // The `to.w` x `to.h` texels of `texture` at `from` (atlas pixels) copied one to one onto
  // `to`, tinted; `texels` are the same texels in memory, for drawing them straight.
  void AddBlock(SDL_Texture* texture, const SurfaceBlitter::Source& texels, SDL_Point from, const SDL_Rect& to,
                SDL_Color tint);
  // When drawing straight: the `to.w` x `to.h` texels of `texels` at `from` blended over the
  // picture at `to`, tinted, after what SDL was given before. False (nothing done) otherwise.
  bool BlendStraight(const SurfaceBlitter::Source& texels, SDL_Point from, const SDL_Rect& to, SDL_Color tint);
  // Whether `rect` lies wholly inside the picture and its clip.
  bool ShowsWhole(const SDL_Rect& rect) const { return straight_.ShowsWhole(rect); }
  // A fan of triangles around `vertices[0]` through the others in order.
  void AddFan(SDL_Texture* texture, std::span<const SDL_Vertex> vertices);
  // Sends what is queued.
  void Flush();
  // Limits what is drawn from now on to `clip` (null: the whole picture).
  void SetClip(const SDL_Rect* clip);
  // The owner drew something through SDL itself (a clear, a text copy): blocks drawn straight
  // wait for it.
  void NoteSdlDrawing() { sdlBehind_ = true; }
  // Blocks are blended straight into `surface`, the software renderer's own picture (null:
  // they go to SDL like the rest). The surface is borrowed.
  void DrawStraightInto(SDL_Surface* surface) { straight_.SetTarget(surface); }
  bool DrawsStraight() const { return straight_.HasTarget(); }

 private:
  void Use(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  RenderStats* stats_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SurfaceBlitter straight_;
  bool sdlBehind_ = false;  // SDL holds drawing not yet done in the picture
};

}  // namespace engine
