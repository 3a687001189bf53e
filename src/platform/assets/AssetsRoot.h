#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Finds the folder the game's authoring files live in when no one names it (the command line or
// a test names its own): the first existing one of
//   1. "assets" next to the executable (an installed game);
//   2. the source tree's "assets" folder (known when this file was compiled: a developer build);
//   3. the nearest "assets" folder in the working directory or one of its parents.
class AssetsRoot {
 public:
  struct Places {
    std::optional<std::filesystem::path> executableDirectory;
    std::optional<std::filesystem::path> sourceTree;
    std::optional<std::filesystem::path> workingDirectory;

    static Places OfProcess();
  };

  static std::optional<std::filesystem::path> Locate(const Places& places);
  static std::optional<std::filesystem::path> Locate() { return Locate(Places::OfProcess()); }
};

}  // namespace engine
