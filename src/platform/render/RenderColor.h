#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Color.h"

namespace engine {

// Colour conversions shared by the renderer's painters: engine colours are floats from 0 to 1,
// SDL takes bytes.
inline Uint8 ColorByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

inline SDL_Color ToSdlColor(Color color) {
  return {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
}

inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The bytes of a colour in one integer (red highest), a key for colour-keyed caches.
inline std::uint32_t PackedRgba(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

}  // namespace engine
