#pragma once

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// One tag name, as an entry of a relay's tag list.
struct Tag {
  std::string value;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Core::HelperComponents
