#pragma once

#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

namespace engine {


// A pressable UI element. It draws nothing itself: its target graphic (by default the graphic
// on the same object) is what a renderer tints with CurrentTint(), so a button that cannot be
// pressed reads greyed out. The input side finds it with UiRaycaster::ButtonAt and calls
// Click(); tests and keyboard shortcuts call Click() directly.
class Button : public Component {
 public:
  ListenerList<> onClick;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  // Invokes onClick when the button can be pressed now: interactable, enabled and on an active
  // object. Returns whether it did.
  bool Click();
  bool CanBeClicked() const {
    return interactable_ && IsActiveAndEnabled() && !IsMarkedForDestroy();
  }

  Color NormalColor() const { return normalColor_; }
  void SetNormalColor(Color color) { normalColor_ = color; }
  Color PressedColor() const { return pressedColor_; }
  void SetPressedColor(Color color) { pressedColor_ = color; }
  Color DisabledColor() const { return disabledColor_; }
  void SetDisabledColor(Color color) { disabledColor_ = color; }
  // The tint a renderer multiplies the target graphic's colour by: the disabled colour when the
  // button is not interactable, the pressed colour while a finger holds it, else the normal one.
  Color CurrentTint() const;
  bool Pressed() const { return pressed_; }
  // Set by the input side while a finger is down on the button.
  void SetPressed(bool pressed) { pressed_ = pressed; }

  Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  void OnCreate() override;

 private:
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
