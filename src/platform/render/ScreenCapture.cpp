#include "platform/render/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <system_error>

namespace engine {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool Fail(std::string& error, const std::filesystem::path& file, const std::string& reason) {
  error = "cannot save " + file.string() + ": " + reason;
  return false;
}

// A missing folder is reported as such rather than as the image writer's generic failure.
bool FolderExists(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ignored;
  return folder.empty() || std::filesystem::is_directory(folder, ignored);
}

// The size in output pixels of what the renderer draws into. A window with a logical size shows
// the picture letterboxed: the read-back covers the picture's viewport, scaled to the window, and
// not the bars round it.
bool PictureSize(SDL_Renderer* renderer, int& width, int& height) {
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return false;
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  width = static_cast<int>(static_cast<float>(viewport.w) * scaleX);
  height = static_cast<int>(static_cast<float>(viewport.h) * scaleY);
  if (width <= 0 || width > outputWidth) width = outputWidth;
  if (height <= 0 || height > outputHeight) height = outputHeight;
  return true;
}

}  // namespace

bool ScreenCapture::SavePng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
  if (!renderer) return Fail(error, file, "there is no renderer to read from");
  if (!FolderExists(file))
    return Fail(error, file, "the folder " + file.parent_path().string() + " does not exist");
  int width = 0, height = 0;
  if (!PictureSize(renderer, width, height))
    return Fail(error, file, std::string("could not read the picture size: ") + SDL_GetError());
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!picture) return Fail(error, file, std::string("could not make the picture: ") + SDL_GetError());
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) != 0)
    return Fail(error, file, std::string("could not read the pixels back: ") + SDL_GetError());
  if (IMG_SavePNG(picture.get(), file.string().c_str()) != 0)
    return Fail(error, file, std::string("could not write the PNG: ") + IMG_GetError());
  return true;
}

}  // namespace engine
