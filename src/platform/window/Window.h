#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The game's window on the desktop: titled "Pegfall", resizable, with an SDL renderer whose
// logical size is the Screen's (540 x 960 by default). The picture keeps its aspect at any
// window size (letterboxed), and SDL reports mouse and touch positions in those logical pixels,
// so the rest of the engine never sees the window's real size.
//
// Owns the SDL window and its renderer and the video subsystem they were made with: the video
// subsystem is started by Open and shut down with the window. The renderer is accelerated,
// with vsync when FrameRate asks for it, and falls back to SDL's software renderer when no
// accelerated one can be made. Main thread only.
class Window {
 public:
  static constexpr const char* kTitle = "Pegfall";
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  // Opens the window `width` x `height` pixels, or returns nullptr with a one-line reason in
  // `error` when there is no display: the video subsystem would not start, SDL chose its
  // "offscreen" or "dummy" driver without the caller asking for it (SDL_VIDEODRIVER), or the
  // window or every renderer failed. Nothing of the video subsystem is left running then.
  static std::unique_ptr<Window> Open(int width, int height, std::string& error);

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  bool IsOpen() const { return window_ != nullptr; }
  // Whether the accelerated renderer could not be made and SDL's software one draws instead.
  bool IsSoftware() const { return software_; }
  // Whether presenting waits for the display's refresh now.
  bool VSyncInEffect() const { return vsyncInEffect_; }
  // The display's refresh rate in hertz; 0 when SDL does not know it.
  int RefreshRate() const;

  // Shows what the renderer drew. Turns vsync on or off first when FrameRate's vsync count
  // has changed since the last present.
  void Present();
  // Closes the window early (the destructor does the same); IsOpen() is false afterwards.
  void Close();

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, bool software, bool vsyncInEffect);
  void ApplyVSyncSetting();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool software_;
  bool vsyncWanted_;
  bool vsyncInEffect_;
};

}  // namespace engine
