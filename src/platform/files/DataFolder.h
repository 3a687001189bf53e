#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The folder where the game keeps what must outlive a session (preferences, saves):
//   1. the --data-dir override, when one is given (an empty one counts as none);
//   2. "$XDG_DATA_HOME/pegfall" when XDG_DATA_HOME is set to an absolute path (an empty or
//      relative value is ignored, as the XDG base directory rules ask);
//   3. "$HOME/.local/share/pegfall" otherwise.
// With none of these there is no folder. Resolving only computes the path; Ensure() creates it.
class DataFolder {
 public:
  static constexpr std::string_view kName = "pegfall";

  // The environment variables resolution depends on; unset ones are nullopt.
  struct Environment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;

    static Environment FromProcess();
  };

  static std::optional<std::filesystem::path> Resolve(
      const std::optional<std::filesystem::path>& override, const Environment& environment);
  // Resolves against this process's environment.
  static std::optional<std::filesystem::path> Resolve(
      const std::optional<std::filesystem::path>& override);

  // Creates the folder and any missing parents. On failure logs an error naming the folder and
  // the reason, and returns false.
  static bool Ensure(const std::filesystem::path& folder);

  // The folder this run keeps its files in, once the program has chosen it (nullopt before,
  // or when there is none); save files written by game code go there.
  static const std::optional<std::filesystem::path>& Current() { return current_; }
  static void SetCurrent(std::optional<std::filesystem::path> folder) { current_ = std::move(folder); }

 private:
  static std::optional<std::filesystem::path> FromEnvironment(const Environment& environment);

  static inline std::optional<std::filesystem::path> current_;
};

}  // namespace engine
