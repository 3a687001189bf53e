#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window_testing {

// Sets or clears environment variables for the length of a test and puts the old values back
// afterwards (last set, first restored), so a test can steer SDL to a video driver of its
// choosing, or take the display away.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

  // nullptr clears the variable.
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }
  // No display SDL could open: the X11 driver asked for by name, with no X server to reach.
  void TakeTheDisplayAway() {
    Set("SDL_VIDEODRIVER", "x11");
    Set("DISPLAY", nullptr);
    Set("WAYLAND_DISPLAY", nullptr);
  }
  // SDL's "dummy" driver, asked for by name: real SDL windows and renderers that nobody sees;
  // and its dummy sound driver, so the window's sound plays into nothing, on any machine.
  void UseTheDummyDisplay() {
    Set("SDL_VIDEODRIVER", "dummy");
    Set("SDL_AUDIODRIVER", "dummy");
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace window_testing
