#include "framework/ui/UIManager.h"

#include <vector>

#include "framework/ui/MoneyText.h"
#include "framework/ui/UIElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void UIManager::OnBeforeFirstFrame() {
  // A copy: an element's set-up may add or move children of the root.
  const std::vector<engine::Transform*> children = transform().Children();
  for (engine::Transform* child : children)
    if (auto* element = child->gameObject().GetComponent<UIElement>()) element->Initialize();
  mainCanvas = gameObject().GetComponent<engine::Canvas>();
}

void UIManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<UIManager>("UIManager");
}

}  // namespace Core::UI
