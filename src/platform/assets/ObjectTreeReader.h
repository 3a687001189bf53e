#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ObjectTree.h"
#include "platform/registry/Json.h"
#include "platform/registry/ObjectSymbols.h"

namespace engine {

class AssetResolver;
class ComponentRegistry;
class DecodeContext;

// Reads the objects of a scene or template document into an ObjectTree, checking everything:
// the whole document is decoded before anything exists, and the first problem throws a
// LoadError with its JSON pointer. The shape (see assets/README.md):
//
//   {"objects": [
//     {"id": "board", "name": "Board", "tag": "Untagged", "layer": 0, "active": true,
//      "position": [0, 0, 0], "rotation": [0, 0, 90] or 90, "scale": [1, 1, 1] or 1,
//      "components": [{"type": "Hub", "enabled": true, "<field>": <value>, ...}],
//      "children": [ ...objects... ]},
//     {"name": "Peg", "parent": "board"}
//   ]}
//
// Every key is optional but "type" in a component entry. An object is placed either by
// nesting it in "children" or by naming its parent's "id" in "parent" (top-level objects
// only). Siblings keep file order, nested children before objects that name the parent.
class ObjectTreeReader {
 public:
  enum class Shape { Scene, Template };  // a template has exactly one root object

  ObjectTreeReader(const ComponentRegistry& registry, AssetResolver* assets) : registry_(&registry), assets_(assets) {}

  // Objects nest at most this many levels below the top level (the game's own files use four),
  // by "children" or by "parent" links; deeper "children" are refused before the reader
  // recurses into them.
  static constexpr int kMaxObjectDepth = 100;
  // A document holds at most this many objects, and as many components (the largest board has
  // under a thousand of each). Every object costs far more once read and built than its text
  // does, so the file size limit alone would let a file of "{}, {}, ..." take gigabytes.
  static constexpr std::size_t kMaxObjects = 100000;
  static constexpr std::size_t kMaxComponents = 100000;

  // `file` is how messages name the document ("assets/scenes/Main.json"); values applied from
  // it name it with their JSON pointer when a setter complains.
  std::shared_ptr<ObjectTree> Read(const Json& document, Shape shape, std::string_view file = {}) const;

 private:
  // One object as found in the first pass, in document order.
  struct Pending {
    const Json* json = nullptr;
    std::string pointer;
    std::string id;
    std::string parentId;  // from "parent"
    int nestedParent = -1;
    std::vector<int> children;
    ObjectTree::Node node;
    int finalIndex = -1;
  };
  struct Walk;

  void CollectObjects(const Json& objects, int nestedParent, int depth, DecodeContext& context, Walk& walk) const;
  void CollectObject(const Json& object, int nestedParent, int depth, DecodeContext& context, Walk& walk) const;
  void CollectComponents(const Json& components, ObjectTree::Node& node, DecodeContext& context, Walk& walk) const;
  void LinkParents(Walk& walk) const;
  void Order(Walk& walk, Shape shape, ObjectTree& tree, ObjectSymbols& symbols) const;
  void DecodeFields(const Json& objects, DecodeContext& context, Walk& walk, ObjectTree& tree) const;

  const ComponentRegistry* registry_;
  AssetResolver* assets_;
};

}  // namespace engine
