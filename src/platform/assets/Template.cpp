#include "platform/assets/Template.h"

#include <stdexcept>

#include "platform/core/Scene.h"

namespace engine {

GameObject& Template::Instantiate(Scene& scene) const { return Build(scene, nullptr, nullptr); }

GameObject& Template::Instantiate(Scene& scene, Vector3 position, Quaternion rotation) const {
  const ObjectTree::Placement placement{position, rotation};
  return Build(scene, nullptr, &placement);
}

GameObject& Template::Instantiate(GameObject& parent) const { return Build(parent.scene(), &parent, nullptr); }

GameObject& Template::Build(Scene& scene, GameObject* parent, const ObjectTree::Placement* placement) const {
  // Only a template still being read has no tree, and nothing can instantiate it meanwhile.
  if (!tree_) throw std::logic_error("the template '" + name_ + "' is instantiated before it has been read");
  return *tree_->Build(scene, parent, placement);
}

}  // namespace engine
