#pragma once

#include "platform/actions/Action.h"

namespace engine {

// The application as the operating system sees it: whether its window has the keyboard focus,
// whether it can be seen, and whether the player asked it to close. The engine owns one
// (Engine::application()); the window layer feeds it from the window's events, and the game's
// glue listens (a pause on focus loss, a save when hidden). A fresh application has the focus,
// is visible and has no quit request, which is also what a headless run keeps.
//
// The setters raise their notification only when the value changes, so a driver may report the
// same state again (a window restored twice) without anyone hearing it twice.
class Application {
 public:
  // true = gained, false = lost.
  Action<bool> FocusChanged;
  // true = shown (or restored), false = hidden (or minimised).
  Action<bool> VisibilityChanged;

  bool HasFocus() const { return hasFocus_; }
  bool IsVisible() const { return visible_; }
  bool QuitRequested() const { return quitRequested_; }

  void SetFocus(bool hasFocus);
  void SetVisible(bool visible);
  // Asks the loop that drives the engine to stop after the frame under way; it stays asked.
  void RequestQuit() { quitRequested_ = true; }

 private:
  bool hasFocus_ = true;
  bool visible_ = true;
  bool quitRequested_ = false;
};

}  // namespace engine
