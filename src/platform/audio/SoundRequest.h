#pragma once

#include <string>

namespace engine {

// One sound the game asked for: which, when (game clock, seconds) and at what volume (before
// the master volume).
struct SoundRequest {
  std::string name;
  double time = 0;
  float volume = 1;
};

}  // namespace engine
