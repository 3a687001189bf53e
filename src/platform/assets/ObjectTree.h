#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/registry/FieldDescriptor.h"

namespace engine {

class Component;
class ComponentType;
class GameObject;
class Scene;

// The decoded content of a scene or template file: every object with its placement and its
// components with their checked field values, ready to be built any number of times without
// reading JSON again. Nodes come parents first; references between them are node indices and
// tree-wide component indices (numbered node by node, component by component).
class ObjectTree {
 public:
  struct ComponentNode {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::unique_ptr<DecodedField<Component>>> fields;
  };
  struct Node {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int parent = -1;  // node index, always lower than this node's
    std::vector<ComponentNode> components;
  };
  // Where the first root goes instead of its authored position and rotation.
  struct Placement {
    Vector3 position;
    Quaternion rotation;
  };

  std::vector<Node> nodes;
  std::size_t componentCount = 0;

  // Creates every node in `scene` as one batch: objects, then components, then field values
  // (so references can point anywhere in the tree); the creation and enable hooks run when the
  // outermost batch closes. Root nodes become children of `parent` when one is given (their
  // authored placement then being local to it). Returns the first root, or nullptr for an empty
  // tree.
  GameObject* Build(Scene& scene, GameObject* parent = nullptr, const Placement* rootPlacement = nullptr) const;
};

}  // namespace engine
