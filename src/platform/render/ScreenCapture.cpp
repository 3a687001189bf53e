#include "platform/render/ScreenCapture.h"

#include <SDL.h>
#ifdef PEGFALL_HAS_SDL_IMAGE
#include <SDL_image.h>
#endif

#include <memory>
#include <string>

#include "platform/files/AtomicFileWriter.h"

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

// The PNG is made in memory and written by AtomicFileWriter: the image writer's own file output
// would truncate whatever is at the path first, and leave an empty file when the disk is full.
// An SDL stream that appends to a string is all the PNG writer needs.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<std::string*>(stream->hidden.unknown.data1);
  bytes->append(static_cast<const char*>(data), size * count);
  return count;
}

Sint64 StringSize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

Sint64 StringEnd(SDL_RWops* stream, Sint64, int) { return StringSize(stream); }

int CloseStream(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

bool EncodePng(SDL_Surface* picture, std::string& bytes, std::string& reason) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    reason = std::string("could not make the PNG stream: ") + SDL_GetError();
    return false;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  stream->write = &AppendToString;
  stream->size = &StringSize;
  stream->seek = &StringEnd;  // the writer only appends; where it asks, it stands at the end
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->close = &CloseStream;
#ifdef PEGFALL_HAS_SDL_IMAGE
  if (IMG_SavePNG_RW(picture, stream, 1) != 0) {
    reason = std::string("could not make the PNG: ") + IMG_GetError();
    return false;
  }
  return true;
#else
  // The browser build has no PNG encoder; the page takes its own screenshots.
  (void)picture;
  SDL_RWclose(stream);
  reason = "this build writes no PNG files";
  return false;
#endif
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
  std::string reason;
  if (!AtomicFileWriter::CanWrite(file, reason)) return Fail(error, file, reason);
  int width = 0, height = 0;
  if (!PictureSize(renderer, width, height))
    return Fail(error, file, std::string("could not read the picture size: ") + SDL_GetError());
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!picture) return Fail(error, file, std::string("could not make the picture: ") + SDL_GetError());
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) != 0)
    return Fail(error, file, std::string("could not read the pixels back: ") + SDL_GetError());
  std::string png;
  if (!EncodePng(picture.get(), png, reason)) return Fail(error, file, reason);
  if (!AtomicFileWriter::Write(file, png, reason)) return Fail(error, file, reason);
  return true;
}

}  // namespace engine
