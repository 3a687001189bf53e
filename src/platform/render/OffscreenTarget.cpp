#include "platform/render/OffscreenTarget.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/ScreenCapture.h"

namespace engine {

namespace {

// The live targets' renderers and pictures, so a renderer drawing into one can reach its
// pixels; entries leave with their target.
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>>& LiveTargets() {
  static std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> targets;
  return targets;
}

}  // namespace

// The software renderer needs neither a display nor SDL_Init: it draws straight into the
// surface, which is why screenshots and benchmarks work on a machine without a screen.
OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) {
    Log::Error("OffscreenTarget: the size must be positive, got " + std::to_string(width) + " x " +
               std::to_string(height));
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Error(std::string("OffscreenTarget: could not make a ") + std::to_string(width) + " x " +
               std::to_string(height) + " picture: " + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_)
    Log::Error(std::string("OffscreenTarget: could not make a software renderer: ") + SDL_GetError());
  else
    LiveTargets().emplace_back(renderer_, surface_);
}

OffscreenTarget::~OffscreenTarget() {
  std::erase_if(LiveTargets(), [this](const auto& entry) { return entry.first == renderer_; });
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* OffscreenTarget::SurfaceOf(SDL_Renderer* renderer) {
  for (const auto& [live, surface] : LiveTargets())
    if (live == renderer) return surface;
  return nullptr;
}

bool OffscreenTarget::IsValid() const { return renderer_ != nullptr; }

SDL_Renderer* OffscreenTarget::renderer() const { return renderer_; }

int OffscreenTarget::Width() const { return width_; }

int OffscreenTarget::Height() const { return height_; }

Color OffscreenTarget::PixelAt(int x, int yFromTop) const {
  if (!IsValid() || x < 0 || yFromTop < 0 || x >= width_ || yFromTop >= height_) return Color::Clear();
  SDL_RenderFlush(renderer_);  // queued drawing reaches the surface only when flushed
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + yFromTop * surface_->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (!IsValid()) {
    error = "cannot save " + file.string() + ": the offscreen picture could not be made";
    return false;
  }
  return ScreenCapture::SavePng(renderer_, file, error);
}

}  // namespace engine
