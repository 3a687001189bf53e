/*
 * Turns a decoded tree into live objects in two passes inside one scene batch. The first creates
 * objects and components and records them by index; the second applies field values through a
 * context holding both tables.
 */
#include "platform/assets/ObjectTree.h"

#include "platform/core/Scene.h"
#include "platform/registry/ApplyContext.h"
#include "platform/registry/ComponentType.h"

namespace engine {

GameObject* ObjectTree::Build(Scene& scene, GameObject* parent, const Placement* rootPlacement) const {
  std::vector<GameObject*> objects(nodes.size(), nullptr);
  std::vector<Component*> components;
  components.reserve(componentCount);
  GameObject* firstRoot = nullptr;

  scene.BeginBatch();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    // A parent's index is lower than its child's, so its slot is already filled here.
    GameObject* nodeParent = node.parent >= 0 ? objects[static_cast<std::size_t>(node.parent)] : parent;
    GameObject& object = scene.CreateObject(node.name, nodeParent);
    Transform& transform = object.transform();
    // The first root alone takes the given placement, and it keeps its authored scale.
    const bool placed = node.parent < 0 && !firstRoot && rootPlacement;
    transform.SetLocalPosition(placed ? rootPlacement->position : node.position);
    transform.SetLocalRotation(placed ? rootPlacement->rotation : node.rotation);
    transform.SetLocalScale(node.scale);
    object.SetTag(node.tag);
    object.SetLayer(node.layer);
    if (!node.active) object.SetActive(false);
    if (node.parent < 0 && !firstRoot) firstRoot = &object;
    objects[i] = &object;
    for (const ComponentNode& c : node.components) {
      Component* component = object.AddComponent(c.type->Create());
      if (!c.enabled) component->SetEnabled(false);
      components.push_back(component);
    }
  }
  const ApplyContext context{objects, components};
  // Both passes visit nodes and components in the same order, so this running counter pairs each
  // component with its own fields.
  std::size_t next = 0;
  for (const Node& node : nodes)
    for (const ComponentNode& c : node.components) {
      Component* component = components[next++];
      for (const auto& field : c.fields) field->Apply(component, context);
    }
  scene.EndBatch();
  return firstRoot;
}

}  // namespace engine
