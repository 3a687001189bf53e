#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::UI {

// Turns its object every frame so that its forward axis points at the main camera (world up as
// up). A camera destroyed meanwhile is replaced by the current main camera at the next frame.
class Billboard : public engine::Component {
 public:
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::Camera> main;
};

}  // namespace Core::UI
