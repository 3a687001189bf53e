#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentType;

// What a reference inside a scene or template file can point at: the objects of that file by
// their "id", and the components of each object by type. The file reader fills it in a first
// pass over the document, so that fields decoded in the second pass may refer to objects that
// come later in the file. Indices are those of the decoded tree (ObjectTree): node indices and
// the flat, tree-wide component indices.
struct ObjectSymbols {
  struct ComponentSlot {
    const ComponentType* type = nullptr;
    int index = -1;
  };

  std::map<std::string, int, std::less<>> nodesById;
  std::vector<std::vector<ComponentSlot>> componentsByNode;

  // Node index of the object with this id, or -1.
  int FindNode(std::string_view id) const {
    const auto found = nodesById.find(id);
    return found == nodesById.end() ? -1 : found->second;
  }
};

}  // namespace engine
