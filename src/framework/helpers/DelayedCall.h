#pragma once

#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Invokes `call` once, `delay` seconds of scaled game time after its first frame.
class DelayedCall : public engine::Component {
 public:
  engine::ListenerList<> call;
  float delay = 2;

  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine CallLater();
};

}  // namespace Core::HelperComponents
