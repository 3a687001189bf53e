/*
 * Empties SDL's queue and turns the events into calls on the engine's mouse, touch, keyboard and
 * application objects. Handle picks a handler by event type, and positions are converted to a
 * bottom-left origin before they are fed. The handlers share the last mouse position, the left
 * button's state and the list of fingers that are down. Motion events need the button state to
 * move the mouse's finger, and a loss of focus uses the stored positions to lift what is still
 * held.
 */
#include "platform/window/EventPump.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/window/SdlKeys.h"

namespace engine {

namespace {

// LetGoOfEverything releases exactly these, so a button added to ButtonFromSdl must be added here
// too, or it stays held after the focus is lost.
constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

std::optional<MouseButton> ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    // Other buttons, such as side buttons, give no value, and HandleMouseButton then returns
    // before it touches the stored position.
    default: return std::nullopt;
  }
}

}  // namespace

int EventPump::Pump() {
  int taken = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    // Counts events that Handle ignores as well, since they also left the queue.
    ++taken;
  }
  return taken;
}

void EventPump::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: HandleMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN: HandleMouseButton(event.button, true); break;
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button, false); break;
    case SDL_MOUSEWHEEL: HandleMouseWheel(event.wheel); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event.tfinger, event.type); break;
    case SDL_KEYDOWN: HandleKey(event.key, true); break;
    case SDL_KEYUP: HandleKey(event.key, false); break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_APP_DIDENTERBACKGROUND: engine_->application().SetVisible(false); break;
    case SDL_APP_DIDENTERFOREGROUND: engine_->application().SetVisible(true); break;
    case SDL_QUIT: engine_->application().RequestQuit(); break;
    default: break;
  }
}

void EventPump::HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID) return;  // a touch's copy: the touch itself is fed
  mousePosition_ = FromLogical(motion.x, motion.y);
  engine_->mouse().SetPosition(mousePosition_);
  engine_->touch().SetMouse(mousePosition_, leftDown_);
}

void EventPump::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
  if (button.which == SDL_TOUCH_MOUSEID) return;
  const std::optional<MouseButton> which = ButtonFromSdl(button.button);
  if (!which) return;
  // The button event carries its own position, which is fed before the button changes so that the
  // press lands at the right point.
  mousePosition_ = FromLogical(button.x, button.y);
  engine_->mouse().SetPosition(mousePosition_);
  engine_->mouse().SetButton(*which, down);
  if (*which != MouseButton::Left) return;
  // Kept for later motion events, which pass it on so the mouse's finger stays down during a drag.
  leftDown_ = down;
  engine_->touch().SetMouse(mousePosition_, leftDown_);
}

void EventPump::HandleMouseWheel(const SDL_MouseWheelEvent& wheel) {
  if (wheel.which == SDL_TOUCH_MOUSEID) return;
  // SDL reports flipped scrolling with the sign reversed, so a flipped preciseY of -1.5 is fed as
  // 1.5.
  const float steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
  engine_->mouse().AddWheel(steps);
}

void EventPump::HandleFinger(const SDL_TouchFingerEvent& finger, std::uint32_t type) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse's copy: the mouse itself is fed
  const std::int64_t id = finger.fingerId;
  const Vector2 position = FromNormalised(finger.x, finger.y);
  TouchInput& touch = engine_->touch();
  Touch* known = FindTouch(id);
  // Ids are checked here so that a finger that went down outside the window (or before it had
  // the focus) is quietly left out rather than refused by the touch input.
  if (type == SDL_FINGERDOWN) {
    if (known) return;
    touches_.push_back({id, position});
    touch.TouchDown(id, position);
  } else if (type == SDL_FINGERMOTION) {
    if (!known) return;
    known->position = position;
    touch.TouchMove(id, position);
  } else {
    if (!known) return;
    // This invalidates `known`, which points into touches_, so the code below uses only the local
    // id and position.
    std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
    touch.TouchUp(id, position);
  }
}

void EventPump::HandleKey(const SDL_KeyboardEvent& key, bool down) {
  if (key.repeat) return;  // held keys repeat; the keyboard only wants changes
  if (const std::optional<Key> mapped = KeyFromSdl(key.keysym.sym))
    engine_->keyboard().SetKey(*mapped, down);
}

void EventPump::HandleWindow(const SDL_WindowEvent& window) {
  Application& application = engine_->application();
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: application.SetFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      LetGoOfEverything();
      application.SetFocus(false);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: application.SetVisible(true); break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: application.SetVisible(false); break;
    case SDL_WINDOWEVENT_CLOSE: application.RequestQuit(); break;
    default: break;
  }
}

void EventPump::LetGoOfEverything() {
  engine_->keyboard().ReleaseAll();
  for (const MouseButton button : kButtons) engine_->mouse().SetButton(button, false);
  leftDown_ = false;
  engine_->touch().SetMouse(mousePosition_, false);
  // Each finger is lifted where it was last seen. With the list then cleared, later motion or up
  // events for these ids match nothing and are dropped.
  for (const Touch& t : touches_) engine_->touch().TouchUp(t.id, t.position);
  touches_.clear();
}

EventPump::Touch* EventPump::FindTouch(std::int64_t id) {
  const auto found = std::ranges::find_if(touches_, [id](const Touch& t) { return t.id == id; });
  return found == touches_.end() ? nullptr : &*found;
}

Vector2 EventPump::FromLogical(int x, int y) {
  // On a screen 720 high, a y of 20 from the top becomes 700 from the bottom.
  return {static_cast<float>(x), static_cast<float>(Screen::Height() - y)};
}

Vector2 EventPump::FromNormalised(float x, float y) {
  // On a 1280 by 720 screen, (0.25, 0.25) becomes (320, 540).
  return {x * static_cast<float>(Screen::Width()),
          (1.f - y) * static_cast<float>(Screen::Height())};
}

}  // namespace engine
