#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The fonts texts are drawn in: font files named by their stem ("DejaVuSans-Bold", the
// default; "DejaVuSans"; "LiberationSansNarrow-Bold"; ...) in the system's DejaVu or Liberation
// folder, opened at the pixel sizes asked for. Each file is read once and kept in memory, so a
// new size is cheap to open (texts that pulse open a few); sizes unused for a while are closed. A
// file that cannot be read is reported once, naming it, and its texts are not drawn.
//
// SDL_ttf is started by the first library and stopped with the last one.
class FontLibrary {
 public:
  static constexpr std::string_view kDefaultFont = "DejaVuSans-Bold";
  // Where the files are looked for, in this order.
  static inline const std::array<std::filesystem::path, 2> kFontFolders = {
      "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation"};

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font named `name` ("" for the default) at `pixelSize`; nullptr when it cannot be had.
  TTF_Font* Get(std::string_view name, int pixelSize, std::uint64_t frame);
  // Closes the sizes not asked for in the last `maxAge` frames.
  void CloseUnused(std::uint64_t frame, std::uint64_t maxAge);
  std::size_t OpenSizes() const;

 private:
  struct SizedFont;
  struct FontFile;
  static std::filesystem::path PathOfFont(std::string_view name);
  FontFile& FileNamed(std::string_view name);
  TTF_Font* Open(FontFile& file, int pixelSize);

  std::map<std::string, std::unique_ptr<FontFile>, std::less<>> files_;
  bool ready_ = false;  // SDL_ttf started
};

}  // namespace engine
