#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Managers {

// The remote level funnel: the level names in play order, as the JSON object
// {"levelKeys": ["Forest", "Cave", ...]}.
struct LevelRemote {
  std::vector<std::string> levelKeys;

  // The funnel in `text`. Nothing, with `error` empty, for the empty object "{}" (the setting's
  // default: no funnel is set); nothing with the reason in `error` when the text is not JSON,
  // not an object, has no "levelKeys" member, or that member is not an array of strings.
  static std::optional<LevelRemote> Parse(const std::string& text, std::string& error);
};

}  // namespace Managers
