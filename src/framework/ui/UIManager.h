#pragma once

#include "framework/managers/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::UI {

class MoneyText;

// The root of the interface. Before its first frame it initialises the UIElement of each direct
// child of its object, in child order; deeper elements are initialised by their parents.
class UIManager : public Singleton<UIManager> {
 public:
  engine::Ref<engine::Canvas> mainCanvas;
  // The money text enabled last (each money text writes itself here when enabled).
  engine::Ref<MoneyText> activeMoneyText;

  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Core::UI
