/*
 * Falls back to the graphic on its own object at creation, gates clicks and derives the tint from
 * the button's state.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Graphic.h"

namespace engine {

void Button::OnCreate() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

bool Button::Click() {
  if (!CanBeClicked()) return false;
  onClick.InvokeFor(this);
  return true;
}

Color Button::CurrentTint() const {
  // Checked first, so a button disabled while held shows the disabled colour, not the pressed one.
  if (!interactable_) return disabledColor_;
  return pressed_ ? pressedColor_ : normalColor_;
}

}  // namespace engine
