#pragma once

#include <filesystem>
#include <string>

#include "platform/math/Color.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A picture in memory and a software SDL renderer drawing into it: how screenshots and the
// frame benchmark draw without a display. Owns both.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False (with the reason logged) when SDL could not make the surface or the renderer.
  bool IsValid() const;
  SDL_Renderer* renderer() const;
  int Width() const;
  int Height() const;
  // The pixel at column x, row y counted from the top (as image files have them).
  Color PixelAt(int x, int yFromTop) const;
  // Writes the picture as a PNG; false with the reason in `error`.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
  // The picture `renderer` draws into when it is a live offscreen target's; null otherwise.
  static SDL_Surface* SurfaceOf(SDL_Renderer* renderer);

 private:
  SDL_Surface* surface_ = nullptr;    // owned: the picture
  SDL_Renderer* renderer_ = nullptr;  // owned: draws into surface_
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
