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

}  // namespace

bool ScreenCapture::SavePng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
  if (!renderer) return Fail(error, file, "there is no renderer to read from");
  if (!FolderExists(file))
    return Fail(error, file, "the folder " + file.parent_path().string() + " does not exist");
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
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
