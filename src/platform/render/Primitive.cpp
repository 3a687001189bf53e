/*
 * Builds a scene object for a built-in shape by mapping its type to a renderer mesh and a default
 * name.
 */
#include "platform/render/Primitive.h"

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {
MeshKind MeshOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return MeshKind::Box;
    case PrimitiveType::Sphere: return MeshKind::Sphere;
    case PrimitiveType::Capsule: return MeshKind::Capsule;
    case PrimitiveType::Cylinder: return MeshKind::Cylinder;
    case PrimitiveType::Quad: return MeshKind::Quad;
  }
  // Reached only by a value outside the enumerators, such as a cast integer; DefaultName falls
  // back to the cube as well.
  return MeshKind::Box;
}
}  // namespace

const char* Primitive::DefaultName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Quad: return "Quad";
  }
  return "Cube";
}

GameObject& Primitive::Create(Scene& scene, PrimitiveType type, std::string name) {
  // An empty name counts as none given, so an object cannot be created unnamed through here.
  GameObject& object = scene.CreateObject(name.empty() ? DefaultName(type) : std::move(name));
  auto* renderer = object.AddComponent<MeshRenderer>();
  renderer->SetMesh(MeshOf(type));
  // Every shape gets the same unit size, leaving its dimensions to the object's scale.
  renderer->SetSize({1, 1, 1});
  return object;
}

}  // namespace engine
