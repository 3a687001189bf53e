#pragma once

#include <optional>

#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace Core::HelperComponents {

// Scatters numberOfObjects copies of a template at random, non-overlapping places inside the box
// its own object carries, at run time. Each copy is moved to the place a VolumeFiller finds for
// its box (or stays where it was made when none is found) and becomes a child of the spawner,
// keeping its world placement.
//
// An object's box is the world box of its box mesh (a MeshRenderer: its size times the object's
// world scale, about its world position): the spawner's own object for the volume, the copy's
// root or first child that has one for the copies.
//
// Each copy tries its trials against every copy placed before it, so the work grows with
// copies x trials x copies: more than kMaxObjects copies or kMaxTrials trials is refused with an
// error and places nothing.
class BoxRandomObjectSpawner : public engine::Component {
 public:
  static constexpr int kMaxObjects = 1000;
  static constexpr int kMaxTrials = 1000;

  int numberOfTrials = 100;

  void SpawnTemplatesRuntime();

  void SetTemplate(engine::TemplateRef templateRef) { template_ = templateRef; }
  void SetNumberOfObjects(int count) { numberOfObjects = count; }
  // The world box of an object: its 3D collider's bounds, else its mesh's size; from the first
  // descendant that has either when the object has neither.
  static std::optional<engine::Bounds> WorldBoxOf(const engine::GameObject& object);

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::TemplateRef template_;
  int numberOfObjects = 0;
};

}  // namespace Core::HelperComponents
