#pragma once

#include <string>

namespace Core::Interfaces {

// A component that reports a block of diagnostic lines (shown by the diagnostics overlay).
class IStats {
 public:
  virtual ~IStats() = default;
  virtual std::string GetStats() = 0;
};

}  // namespace Core::Interfaces
