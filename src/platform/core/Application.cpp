/*
 * Stores each new state before raising its notification, so a listener that asks back sees the new
 * value.
 */
#include "platform/core/Application.h"

namespace engine {

void Application::SetFocus(bool hasFocus) {
  if (hasFocus == hasFocus_) return;
  hasFocus_ = hasFocus;
  FocusChanged.Raise(hasFocus);
}

void Application::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  VisibilityChanged.Raise(visible);
}

}  // namespace engine
