#pragma once

#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace engine {

// Reads back what an SDL renderer (a window's or an offscreen one) holds and writes it as a PNG,
// through AtomicFileWriter (only ever over a regular file, never a half-written one).
class ScreenCapture {
 public:
  // False with the reason in `error` (read-back failed, folder missing, not a regular file,
  // the write failed).
  static bool SavePng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
