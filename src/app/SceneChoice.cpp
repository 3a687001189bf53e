/*
 * Lists the JSON files directly inside the scenes folder and accepts a requested name only if it
 * equals one of their stems, so a name is never joined into a path here.
 */
#include "app/SceneChoice.h"

#include <algorithm>
#include <system_error>

std::vector<std::string> SceneChoice::Available(const std::filesystem::path& assetsRoot) {
  std::vector<std::string> names;
  std::error_code error;
  // The error code versions make a missing or unreadable folder end the walk instead of throwing,
  // so the result is then empty or partial.
  for (std::filesystem::directory_iterator it(assetsRoot / "scenes", error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".json" && it->is_regular_file(error)) names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool SceneChoice::Check(const std::filesystem::path& assetsRoot, const std::string& name, std::string& error) {
  const std::vector<std::string> names = Available(assetsRoot);
  if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  error = "--scene: no scene named '" + name + "' under " + (assetsRoot / "scenes").string() + "; the scenes are:";
  for (const std::string& known : names) error += " " + known;
  if (names.empty()) error += " (none)";
  return false;
}
