#pragma once

namespace engine {

// The space a direction is given in: the world's axes, or the scene object's own axes.
enum class Space { World = 0, Self = 1 };

}  // namespace engine
