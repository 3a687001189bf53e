#pragma once

#include <string>

namespace engine {

class GameObject;
class Scene;

// Built-in shapes as ready-made scene objects: a unit shape (1 world unit across) drawn by a
// MeshRenderer, sized by the object's scale.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Quad };

class Primitive {
 public:
  // A new root object named after the shape ("Cube", "Sphere", ...), or `name` when one is given.
  static GameObject& Create(Scene& scene, PrimitiveType type, std::string name = "");
  static const char* DefaultName(PrimitiveType type);
};

}  // namespace engine
