#pragma once

#include <cstdint>

namespace engine {

// What a tween changes. Transform kinds target the scene object owning the transform; the
// sprite fade targets the sprite; setter kinds target the owner they were started for.
enum class TweenKind : std::uint8_t {
  WorldPosition,
  LocalPosition,
  WorldZ,
  LocalScale,
  PunchLocalPosition,
  PunchLocalScale,
  Path,
  SpriteAlpha,
  Float,
  Color,
};

}  // namespace engine
