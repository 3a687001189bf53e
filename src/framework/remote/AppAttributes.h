#pragma once

#include <optional>
#include <string>

namespace Core::Remote {

// The app record sent with every fetch; no version string is sent unless one is set.
struct AppAttributes {
  int level = 0;
  int score = 0;
  std::optional<std::string> appVersion;
};

}  // namespace Core::Remote
