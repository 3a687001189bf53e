#include "platform/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <iterator>

#include "platform/files/SaveFile.h"
#include "platform/log/Log.h"

namespace engine {

namespace {

// Libraries alive in this process: SDL_ttf starts with the first and stops with the last.
int liveLibraries = 0;

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

}  // namespace

struct FontLibrary::SizedFont {
  int pixelSize = 0;
  std::unique_ptr<TTF_Font, FontCloser> font;  // null: a closed size, its place free for another
  std::uint64_t lastUsed = 0;
};

struct FontLibrary::FontFile {
  std::filesystem::path path;
  std::vector<unsigned char> bytes;  // the fonts read from here
  bool unreadable = false;
  // A few sizes each: found by a walk. Closed sizes keep their place, so a text that pulses
  // through sizes reopens them without growing the list.
  std::vector<SizedFont> sizes;
};

FontLibrary::FontLibrary() {
  if (liveLibraries == 0 && TTF_Init() != 0) {
    Log::Error(std::string("SceneRenderer: the font library could not start: ") + TTF_GetError() +
               "; no text is drawn");
    return;
  }
  ++liveLibraries;
  ready_ = true;
}

FontLibrary::~FontLibrary() {
  files_.clear();  // closes the fonts while SDL_ttf still runs
  if (ready_ && --liveLibraries == 0) TTF_Quit();
}

TTF_Font* FontLibrary::Get(std::string_view name, int pixelSize, std::uint64_t frame) {
  if (!ready_ || pixelSize < 1) return nullptr;
  FontFile& file = FileNamed(name.empty() ? kDefaultFont : name);
  if (file.unreadable) return nullptr;
  SizedFont* free = nullptr;
  for (SizedFont& sized : file.sizes) {
    if (sized.font && sized.pixelSize == pixelSize) {
      sized.lastUsed = frame;
      return sized.font.get();
    }
    if (!sized.font && !free) free = &sized;
  }
  TTF_Font* opened = Open(file, pixelSize);
  if (!opened) return nullptr;
  if (!free) free = &file.sizes.emplace_back();
  *free = {pixelSize, std::unique_ptr<TTF_Font, FontCloser>(opened), frame};
  return opened;
}

std::filesystem::path FontLibrary::PathOfFont(std::string_view name) {
  const std::string file = std::string(name) + ".ttf";
  for (const std::filesystem::path& folder : kFontFolders) {
    std::error_code error;
    if (std::filesystem::exists(folder / file, error)) return folder / file;
  }
  return kFontFolders.front() / file;  // the one the error names when no folder has it
}

FontLibrary::FontFile& FontLibrary::FileNamed(std::string_view name) {
  if (const auto found = files_.find(name); found != files_.end()) return *found->second;
  auto file = std::make_unique<FontFile>();
  file->path = PathOfFont(name);
  // A name from a file may not lead out of the font folders ("../../home/x").
  if (!SaveFile::IsSafeName(name)) {
    file->unreadable = true;
    Log::Error("SceneRenderer: '" + std::string(name) +
               "' is not a font name (the name of a file in the font folders, without folders); texts in it are "
               "not drawn");
  } else if (!ReadWholeFile(file->path, file->bytes)) {
    file->unreadable = true;
    Log::Error("SceneRenderer: cannot read the font file " + file->path.string() + " (font '" +
               std::string(name) + "'); texts in it are not drawn");
  }
  return *files_.emplace(std::string(name), std::move(file)).first->second;
}

TTF_Font* FontLibrary::Open(FontFile& file, int pixelSize) {
  SDL_RWops* source = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  TTF_Font* font = source ? TTF_OpenFontRW(source, /*freesrc=*/1, pixelSize) : nullptr;
  if (!font) {
    file.unreadable = true;
    Log::Error("SceneRenderer: cannot open the font file " + file.path.string() + ": " + TTF_GetError() +
               "; texts in it are not drawn");
  }
  return font;
}

void FontLibrary::CloseUnused(std::uint64_t frame, std::uint64_t maxAge) {
  for (auto& [name, file] : files_)
    for (SizedFont& sized : file->sizes)
      if (sized.font && sized.lastUsed + maxAge < frame) sized.font.reset();
}

std::size_t FontLibrary::OpenSizes() const {
  std::size_t count = 0;
  for (const auto& [name, file] : files_)
    for (const SizedFont& sized : file->sizes) count += sized.font ? 1 : 0;
  return count;
}

}  // namespace engine
