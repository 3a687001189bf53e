#pragma once

namespace engine {

// The built-in meshes a mesh renderer can draw (the game has no imported models).
enum class MeshKind { Quad, Circle, Box, Sphere, Cylinder, Capsule };

}  // namespace engine
