/*
 * Re-aims its object once per frame at a main camera it keeps by handle.
 */
#include "framework/ui/Billboard.h"

#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void Billboard::OnFrame() {
  // Looked up only while the handle is empty, so a new main camera is not picked up while the old
  // one lives.
  if (!main) main = engine::Camera::Main();
  if (!main) return;  // nothing to face until a camera exists
  transform().LookAt(main->transform().Position(), engine::Vector3::Up());
}

void Billboard::Register(engine::ComponentRegistry& registry) { registry.Register<Billboard>("Billboard"); }

}  // namespace Core::UI
