/*
 * Works out the path of the game's lasting files and creates that folder on request. The
 * one-argument Resolve takes a snapshot of the process environment and passes it to the other
 * form, whose result depends on its arguments alone and touches no disk.
 */
#include "platform/files/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {

namespace {
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool IsUsable(const std::optional<std::string>& value) { return value && !value->empty(); }
}  // namespace

DataFolder::Environment DataFolder::Environment::FromProcess() {
  return {Variable("XDG_DATA_HOME"), Variable("HOME")};
}

std::optional<std::filesystem::path> DataFolder::Resolve(
    const std::optional<std::filesystem::path>& override, const Environment& environment) {
  if (override && !override->empty()) return *override;
  return FromEnvironment(environment);
}

std::optional<std::filesystem::path> DataFolder::Resolve(
    const std::optional<std::filesystem::path>& override) {
  return Resolve(override, Environment::FromProcess());
}

std::optional<std::filesystem::path> DataFolder::FromEnvironment(const Environment& environment) {
  if (IsUsable(environment.xdgDataHome)) {
    const std::filesystem::path xdg(*environment.xdgDataHome);
    // A relative value falls through to HOME: with XDG_DATA_HOME=data and HOME=/home/me the result
    // is /home/me/.local/share/pegfall.
    if (xdg.is_absolute()) return xdg / kName;
  }
  if (IsUsable(environment.home))
    return std::filesystem::path(*environment.home) / ".local" / "share" / kName;
  return std::nullopt;
}

bool DataFolder::Ensure(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories also returns false for a folder that is already there, so its result is
  // ignored and the error code and this check decide.
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  const std::string reason = error ? error.message() : "a file that is not a folder is in the way";
  Log::Error("Cannot create the data folder \"" + folder.string() + "\": " + reason);
  return false;
}

}  // namespace engine
