#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/Screen.h"
#include "platform/window/ScopedEnvironment.h"
#include "platform/window/Window.h"
#include "support/LogCapture.h"

namespace {

TEST(Window, WithoutADisplayOpenSaysWhyInOneLineAndLeavesNoVideoRunning) {
  window_testing::ScopedEnvironment env;
  env.TakeTheDisplayAway();
  std::string error;
  EXPECT_EQ(engine::Window::Open(540, 960, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

  EXPECT_EQ(engine::Window::Open(0, 960, error), nullptr);
  EXPECT_NE(error.find("0 x 960"), std::string::npos) << error;
}

// A machine with no display server at all (no driver asked for, nothing to connect to): SDL is
// not even started, so no driver probing prints anything of its own.
TEST(Window, WithNoDisplayServerNamedOpenDoesNotStartTheVideo) {
  window_testing::ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", nullptr);
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  std::string error;
  EXPECT_EQ(engine::Window::Open(540, 960, error), nullptr);
  EXPECT_EQ(error, "neither DISPLAY nor WAYLAND_DISPLAY is set");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// The dummy driver, asked for by name, is taken: its windows are real SDL windows.
TEST(Window, OpensAResizablePegfallWindowWhoseRendererDrawsTheScreensLogicalSize) {
  testing_support::LogCapture log;  // the software renderer's note
  window_testing::ScopedEnvironment env;
  env.UseTheDummyDisplay();
  engine::Screen::Reset();
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(270, 480, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(window->IsOpen());
  EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Pegfall");
  EXPECT_NE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdlWindow(), &w, &h);
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  SDL_RenderGetLogicalSize(window->renderer(), &w, &h);
  EXPECT_EQ(w, engine::Screen::Width());
  EXPECT_EQ(h, engine::Screen::Height());
  EXPECT_EQ(SDL_RenderClear(window->renderer()), 0) << SDL_GetError();
  window->Present();

  window->Close();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(window->renderer(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video subsystem goes with the window";
  window->Present();  // harmless once closed
}

}  // namespace
