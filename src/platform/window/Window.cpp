#include "platform/window/Window.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/window/FrameRate.h"

namespace engine {

namespace {

// SDL falls back to these when no real display answers; they open "windows" nobody sees.
bool IsInvisibleDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// Whether SDL_VIDEODRIVER names `driver` (it may hold a comma-separated list).
bool WasAskedFor(std::string_view driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  std::string_view list(asked);
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// Quits the video subsystem again and says why; for every failure path of Open.
std::unique_ptr<Window> Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

bool HasVSync(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the window size must be positive, got " + std::to_string(width) + " x " +
            std::to_string(height);
    return nullptr;
  }
#if defined(__linux__)
  // Without a display server to talk to, SDL would probe its drivers (and the Wayland client
  // library prints its own complaint on the way) only to end on an invisible one.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Fail(error, std::string("SDL video did not start: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string driverName = driver ? driver : "";
  if (IsInvisibleDriver(driverName) && !WasAskedFor(driverName))
    return Fail(error, "SDL found only its '" + driverName + "' video driver, which shows nothing");

#ifdef __EMSCRIPTEN__
  // In the page the canvas follows the browser window, drawn at the device's pixel ratio.
  constexpr Uint32 kPlatformFlags = SDL_WINDOW_ALLOW_HIGHDPI;
#else
  constexpr Uint32 kPlatformFlags = 0;
#endif
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | kPlatformFlags);
  if (!window) return Fail(error, std::string("the window could not be made: ") + SDL_GetError());

  const bool vsync = FrameRate::VSyncCount() > 0;
  bool software = false;
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!renderer) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() +
              "); drawing with the software renderer");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    software = true;
  }
  if (!renderer) {
    const std::string reason =
        std::string("no renderer could be made for the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return Fail(error, reason);
  }
  // The logical size letterboxes the picture and maps pointer positions onto Screen pixels.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_RenderSetLogicalSize(renderer, Screen::Width(), Screen::Height()) != 0)
    Log::Warning(std::string("The window's logical size could not be set: ") + SDL_GetError());
  return std::unique_ptr<Window>(new Window(window, renderer, software, HasVSync(renderer)));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, bool software, bool vsyncInEffect)
    : window_(window),
      renderer_(renderer),
      software_(software),
      vsyncWanted_(FrameRate::VSyncCount() > 0),
      vsyncInEffect_(vsyncInEffect) {}

Window::~Window() { Close(); }

void Window::Close() {
  if (!window_) return;
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Window::Present() {
  if (!renderer_) return;
  ApplyVSyncSetting();
  SDL_RenderPresent(renderer_);
}

void Window::ApplyVSyncSetting() {
  const bool wanted = FrameRate::VSyncCount() > 0;
  if (wanted == vsyncWanted_) return;
  vsyncWanted_ = wanted;
  if (SDL_RenderSetVSync(renderer_, wanted ? 1 : 0) != 0)
    Log::Warning(std::string("The window's vsync could not be turned ") + (wanted ? "on" : "off") +
                 ": " + SDL_GetError());
  vsyncInEffect_ = HasVSync(renderer_);
}

}  // namespace engine
