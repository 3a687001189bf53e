/*
 * Looks for an existing "assets" directory in up to three places and returns the first hit.
 * Collecting the places from the running process is separate from searching them, so a search can
 * also run on places supplied by the caller. A place that cannot be determined stays empty and is
 * skipped.
 */
#include "platform/assets/AssetsRoot.h"

#include <system_error>

namespace engine {

namespace {

std::optional<std::filesystem::path> AssetsIn(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path candidate = folder / "assets";
  if (std::filesystem::is_directory(candidate, error)) return candidate;
  return std::nullopt;
}

}  // namespace

AssetsRoot::Places AssetsRoot::Places::OfProcess() {
  Places places;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) places.executableDirectory = executable.parent_path();
  // This file is src/platform/assets/AssetsRoot.cpp; the build passes its absolute path.
  const std::filesystem::path source(__FILE__);
  // Four steps up: the file name, then assets, platform and src, which leaves the source root. A
  // relative path would depend on the working directory, so it is ignored.
  if (source.is_absolute()) places.sourceTree = source.parent_path().parent_path().parent_path().parent_path();
  const std::filesystem::path working = std::filesystem::current_path(error);
  if (!error) places.workingDirectory = working;
  return places;
}

std::optional<std::filesystem::path> AssetsRoot::Locate(const Places& places) {
  if (places.executableDirectory)
    if (auto found = AssetsIn(*places.executableDirectory)) return found;
  if (places.sourceTree)
    if (auto found = AssetsIn(*places.sourceTree)) return found;
  if (places.workingDirectory)
    for (std::filesystem::path folder = *places.workingDirectory;; folder = folder.parent_path()) {
      if (auto found = AssetsIn(folder)) return found;
      // The parent of "/" is "/" itself, which ends the climb.
      if (folder == folder.parent_path()) break;
    }
  return std::nullopt;
}

}  // namespace engine
