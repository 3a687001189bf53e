#pragma once

namespace engine {

// What a sprite renderer draws: one of the built-in flat shapes, or a named image.
enum class SpriteShape { Circle, RoundedRectangle, Image };

}  // namespace engine
