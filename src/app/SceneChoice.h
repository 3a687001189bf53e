#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The scene a run was asked to open by name (--scene). Only the names of the scene files under
// "<assets>/scenes" are accepted, so a name can never reach a file outside that folder.
class SceneChoice {
 public:
  // The scene names found (file names without ".json"), sorted.
  static std::vector<std::string> Available(const std::filesystem::path& assetsRoot);
  // True when `name` is one of them; else false with the error naming it and listing the scenes.
  static bool Check(const std::filesystem::path& assetsRoot, const std::string& name, std::string& error);
};
