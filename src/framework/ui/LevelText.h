#pragma once

#include "framework/ui/TextController.h"

namespace Managers {
class CoreManager;
}

namespace Core::UI {

// Shows the level number counted from 1 (the stored level counts from 0), following level
// changes until it is destroyed.
class LevelText : public TextController {
 public:
  void OnBeforeFirstFrame() override;
  void OnDestroy() override;
  void LevelIsChanged(int level);

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<Managers::CoreManager> _coreManager;
  bool listening_ = false;
};

}  // namespace Core::UI
