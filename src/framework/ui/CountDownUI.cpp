/*
 * Subtracts frame time from a float counter and writes the rounded-up value to a text controller,
 * clamping at 0 and raising the finish list on the way.
 */
#include "framework/ui/CountDownUI.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void CountDownUI::OnBeforeFirstFrame() {
  _textController = gameObject().AddComponent<TextController>();
  _counter = static_cast<float>(duration);
}

void CountDownUI::OnFrame() {
  // Also keeps the list from firing twice: a finished counter stays at 0 and returns here.
  if (_counter <= 0) return;
  _counter -= engine::Time::Delta();
  if (_counter <= 0) {
    _counter = 0;
    // The list may destroy this component's object: the text is written only if it lives on.
    engine::Ref<CountDownUI> self = this;
    onCountDownFinished.InvokeFor(self);
    if (!self) return;
  }
  // Rounding up keeps a second on show until it is used up: 2.1 shows 3, 2.0 shows 2.
  if (_textController) _textController->UpdateText(std::to_string(static_cast<int>(std::ceil(_counter))));
}

void CountDownUI::Register(engine::ComponentRegistry& registry) {
  registry.Register<CountDownUI>("CountDownUI")
      .Field("duration", &CountDownUI::duration).Range(0, 3600)
      .Field("onCountDownFinished", &CountDownUI::onCountDownFinished);
}

}  // namespace Core::UI
