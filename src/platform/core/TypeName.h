#pragma once

#include <string_view>

namespace engine {

// The name of a class as written in code, without its namespaces or template arguments
// (`Managers::CoreManager` -> "CoreManager"), worked out at compile time from the compiler's
// signature of this function.
template <class T>
constexpr std::string_view TypeName() {
  std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = ns::Name; ...]"
  const auto start = signature.find("T = ") + 4;
  auto end = signature.find_first_of(";]", start);
  std::string_view full = signature.substr(start, end - start);
  // Keep template arguments out, then drop the namespaces of what remains.
  if (const auto bracket = full.find('<'); bracket != std::string_view::npos) full = full.substr(0, bracket);
  if (const auto colons = full.rfind("::"); colons != std::string_view::npos) full = full.substr(colons + 2);
  return full;
}

}  // namespace engine
