#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The named images sprites and UI images may show: <images folder>/<name>.png, read with
// SDL_image the first time a name is asked for and kept as a texture. A name with no readable
// file is reported once (a warning naming the image and the file) and then answered from
// memory, so a missing picture costs nothing per frame. Without a folder only the renderer's
// built-in names exist. Owns the textures; the renderer must outlive it.
class ImageLibrary {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  explicit ImageLibrary(SDL_Renderer* renderer);
  ~ImageLibrary();
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;

  // Where images are read from; an empty path means none. Forgets what was read before.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& Folder() const { return folder_; }
  // The image `name`, or nullptr (warned about once) when there is none.
  const Image* Find(std::string_view name);

 private:
  Image Load(const std::string& name) const;
  void Forget();

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, Image, std::less<>> images_;  // texture null: known to be missing
};

}  // namespace engine
