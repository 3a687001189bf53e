#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

// Blends blocks of texels one to one straight into an ARGB8888 picture in memory, as SDL's
// blend mode does it (colour = source over destination by the source's alpha, alpha = source
// plus what shows through), optionally tinted. The software renderer spends far longer setting
// up each small copy than copying it; a board draws thousands of small stamps a frame, so they
// are blended here instead. The picture is borrowed; its owner must outlive the use.
class SurfaceBlitter {
 public:
  // Texels in memory: ARGB, `pitch` pixels a row, the first row being row `top` of the
  // texture they mirror.
  struct Source {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int top = 0;
  };

  // Null, or a surface of another format, turns the blitter off.
  void SetTarget(SDL_Surface* surface);
  bool HasTarget() const { return target_ != nullptr; }
  // Whether `rect` lies wholly inside the picture and the clip.
  bool ShowsWhole(const SDL_Rect& rect) const {
    return target_ && rect.x >= bounds_.x && rect.y >= bounds_.y && rect.x + rect.w <= bounds_.x + bounds_.w &&
           rect.y + rect.h <= bounds_.y + bounds_.h;
  }
  // Pixels outside `clip` are left alone; null: the whole picture.
  void SetClip(const SDL_Rect* clip);
  // The `to.w` x `to.h` texels from `source` at `from` (texture pixels) blended
  // over the picture at `to`, each channel multiplied by `tint`.
  void Blend(const Source& source, SDL_Point from, const SDL_Rect& to, SDL_Color tint);

 private:
  SDL_Surface* target_ = nullptr;
  SDL_Rect bounds_{0, 0, 0, 0};  // the picture, cut by the clip
};

}  // namespace engine
