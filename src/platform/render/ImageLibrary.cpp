/*
 * Loads pictures on demand and remembers the outcome per name, failures included. Find looks in
 * the map first and calls Load only for a new name; Load answers a failure with an empty Image,
 * whose null texture marks the name as missing. Changing the folder clears the map, so names are
 * tried again.
 */
#include "platform/render/ImageLibrary.h"

#include <SDL.h>
#ifdef PEGFALL_HAS_SDL_IMAGE
#include <SDL_image.h>
#endif

#include <system_error>
#include <utility>

#include "platform/files/SaveFile.h"
#include "platform/log/Log.h"

namespace engine {

ImageLibrary::ImageLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}

ImageLibrary::~ImageLibrary() { Forget(); }

void ImageLibrary::SetFolder(std::filesystem::path folder) {
  Forget();
  folder_ = std::move(folder);
}

void ImageLibrary::Forget() {
  for (auto& [name, image] : images_)
    if (image.texture) SDL_DestroyTexture(image.texture);
  images_.clear();
}

const ImageLibrary::Image* ImageLibrary::Find(std::string_view name) {
  auto found = images_.find(name);
  // A failed load is stored too, which keeps the warning from repeating. Map entries stay put as
  // others are added, so returned pointers last until Forget.
  if (found == images_.end()) found = images_.emplace(std::string(name), Load(std::string(name))).first;
  return found->second.texture ? &found->second : nullptr;
}

ImageLibrary::Image ImageLibrary::Load(const std::string& name) const {
  auto missing = [&name](const std::string& why) {
    Log::Warning("SceneRenderer: there is no image '" + name + "' (" + why +
                 "); it is drawn as a tinted rounded rectangle");
    return Image{};
  };
  if (folder_.empty()) return missing("no images folder is set");
  if (!SaveFile::IsSafeName(name)) return missing("the name of a file in the images folder cannot lead out of it");
  const std::filesystem::path file = folder_ / (name + ".png");
  // With an error code the check does not throw; a path that cannot be examined counts as no file.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) return missing("no file " + file.string());
#ifdef PEGFALL_HAS_SDL_IMAGE
  SDL_Surface* picture = IMG_Load(file.string().c_str());
  if (!picture) return missing("cannot read " + file.string() + ": " + IMG_GetError());
#else
  // The browser build leaves out the image decoder: the game's scenes draw shapes and texts.
  SDL_Surface* picture = nullptr;
  if (!picture) return missing("this build reads no PNG files");
#endif
  Image image{SDL_CreateTextureFromSurface(renderer_, picture), picture->w, picture->h};
  // The texture holds its own copy of the pixels, so the surface is freed here whether or not the
  // texture was made.
  SDL_FreeSurface(picture);
  if (!image.texture) return missing("cannot make a texture of " + file.string() + ": " + SDL_GetError());
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  return image;
}

}  // namespace engine
