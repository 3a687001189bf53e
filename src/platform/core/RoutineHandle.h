#pragma once

#include <cstdint>

namespace engine {

// Names one started routine so that it can be stopped; a stale handle stops nothing.
struct RoutineHandle {
  std::uint32_t slot = 0xffffffffu;
  std::uint32_t generation = 0;
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
