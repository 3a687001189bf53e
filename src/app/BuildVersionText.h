#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Shows the build's version ("<prefix><version>", e.g. "version 0.1.0") in the TextMesh on its
// object, set on creation so the first frame already shows it.
class BuildVersionText : public engine::Component {
 public:
  void OnCreate() override;

  static std::string Version();
  static void Register(engine::ComponentRegistry& registry);

 private:
  std::string prefix = "version ";
};
