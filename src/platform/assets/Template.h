#pragma once

#include <memory>
#include <string>

#include "platform/assets/ObjectTree.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;
class Scene;

// A reusable object tree read from assets/templates/<name>.json: one root object with its
// children and components. The asset library reads the file once, on first use, and keeps the
// decoded tree; every instantiation builds fresh, independent objects from it (references inside
// the template point within the new copy). Templates belong to the library that loaded them.
class Template {
 public:
  explicit Template(std::string name) : name_(std::move(name)) {}
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& Name() const { return name_; }

  // A new root object at its authored placement.
  GameObject& Instantiate(Scene& scene) const;
  // A new root object at a world position and rotation (its authored scale kept).
  GameObject& Instantiate(Scene& scene, Vector3 position, Quaternion rotation) const;
  // A new child of `parent`, its authored placement taken as local to the parent.
  GameObject& Instantiate(GameObject& parent) const;

 private:
  friend class AssetLibrary;
  GameObject& Build(Scene& scene, GameObject* parent, const ObjectTree::Placement* placement) const;

  std::string name_;
  std::shared_ptr<const ObjectTree> tree_;  // set once the file has been read
};

}  // namespace engine
