#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Carries an identifier that is made once while the scene is authored (pegfall-author gives it)
// and stored in the scene file; at run time it is only read.
class GUIDGenerator : public engine::Component {
 public:
  const std::string& GUID() const { return _guid; }
  // Gives the component an identifier if it has none yet; true when it made one.
  bool GenerateIfMissing();

  // A fresh random identifier in the usual 8-4-4-4-12 hexadecimal form (version 4).
  static std::string NewGuid();

  static void Register(engine::ComponentRegistry& registry);

 private:
  std::string _guid;
};

}  // namespace Core::HelperComponents
