#pragma once

#include <functional>

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchController.h"
#include "support/World.h"

namespace framework_testing {

// A test world holding what every framework component looks for first: the hub of named
// actions ("actions") and a touch controller ("touch", which the core state switches for play).
// The core game state is added on demand, built as a scene file builds it: its fields are set
// before its creation step.
class FrameworkWorld : public testing_support::World {
 public:
  FrameworkWorld() {
    actions = Create("actions").AddComponent<Managers::ActionManager>();
    touch = Create("touch").AddComponent<engine::TouchController>();
  }

  // A CoreManager on a new object "core"; play starts by itself only with `autoStart`.
  Managers::CoreManager* MakeCore(bool autoStart = false) {
    return MakeCoreWith([autoStart](Managers::CoreManager& core) { core.autoStart = autoStart; });
  }
  // A CoreManager whose fields `configure` sets (autoStart stays on unless it clears it).
  Managers::CoreManager* MakeCoreWith(const std::function<void(Managers::CoreManager&)>& configure) {
    engine::GameObject& object = Create("core");
    scene().BeginBatch();
    auto* core = object.AddComponent<Managers::CoreManager>();
    if (configure) configure(*core);
    scene().EndBatch();
    return core;
  }

  Managers::ActionManager* actions = nullptr;
  engine::TouchController* touch = nullptr;
};

}  // namespace framework_testing
