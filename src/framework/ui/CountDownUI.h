#pragma once

#include "framework/ui/TextController.h"
#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::UI {

// Counts whole seconds down on the text of its object and then invokes `onCountDownFinished`,
// once. A count-down of 3 shows 3 while more than 2 s remain, then 2, then 1, and 0 in the
// frame in which it ends; the list fires in that same frame, before the 0 is written. A
// `duration` of 0 never fires and never writes.
class CountDownUI : public engine::Component {
 public:
  int duration = 3;
  engine::ListenerList<> onCountDownFinished;

  // Adds a text controller of its own (always a new one) and sets the counter to `duration`.
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  float Counter() const { return _counter; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<TextController> _textController;
  float _counter = 0;
};

}  // namespace Core::UI
