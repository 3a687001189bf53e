#pragma once

#include <cstdint>

namespace engine {

// How a looping tween starts its next play.
enum class LoopMode : std::uint8_t {
  Restart,  // every play runs from the start value to the end value
  Yoyo,     // plays alternate forwards and backwards, so an even count ends on the start value
};

// The loop count of a tween that plays until it is killed or its target is destroyed.
inline constexpr int kLoopForever = -1;

}  // namespace engine
