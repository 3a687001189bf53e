#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/Json.h"

namespace engine {
class Component;
}

namespace tools {

// A scene or template file opened for an authoring command: the JSON as written, checked by the
// same reader the game loads it with (so a bad file gets the loader's error, with its position),
// changed in place by the command, checked again and written back whole through a temporary file.
class AuthoringDocument {
 public:
  // Where an object sits in the document, for changing it and for messages.
  struct ObjectPlace {
    engine::Json* object = nullptr;
    std::string pointer;  // its JSON pointer, e.g. /objects/2/children/0
  };

  AuthoringDocument(const engine::ComponentRegistry& registry, engine::AssetLibrary& assets,
                    std::filesystem::path path, engine::ObjectTreeReader::Shape shape);

  // Reads and checks the file; false with `error` ("<file>: <pointer>: <what>") when it is bad.
  bool Load(std::string& error);
  // Checks the changed document as the game would read it, then writes it; nothing is written
  // when the check fails.
  bool Save(std::string& error);

  engine::Json& Root() { return document_; }
  const std::filesystem::path& Path() const { return path_; }
  engine::AssetLibrary& Assets() { return *assets_; }

  // Every object, nested ones included, in document order.
  std::vector<ObjectPlace> Objects();
  // The object whose id (else name) is `target`; or, when `target` is empty, the only object
  // that carries a component of `componentType`. Fails with a message otherwise.
  bool FindObject(const std::string& target, const std::string& componentType, ObjectPlace& place, std::string& error);
  static engine::Json* FindComponent(engine::Json& object, const std::string& type);
  engine::Json* FindObjectById(const std::string& id);

  // An id not yet used in the document (it is reserved at once): `wanted`, else wanted_2, ...
  std::string FreshId(const std::string& wanted);

  // A component of `type` with the entry's fields written into it, the keys in `skip` left out
  // (references to objects, which have no objects to point at here).
  std::unique_ptr<engine::Component> Decode(const engine::Json& entry, const std::set<std::string>& skip,
                                            std::string& error);

 private:
  bool Check(const engine::Json& document, std::string& error) const;
  void CollectIds();

  const engine::ComponentRegistry* registry_;
  engine::AssetLibrary* assets_;
  std::filesystem::path path_;
  engine::ObjectTreeReader::Shape shape_;
  engine::Json document_;
  std::set<std::string> ids_;
  std::map<std::string, int> nextSuffix_;  // per wanted id, the first number FreshId has not tried
};

}  // namespace tools
