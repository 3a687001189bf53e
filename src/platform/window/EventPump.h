#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace engine {

class Engine;

// Drains SDL's event queue between frames and feeds what it finds to the engine, which takes it
// in at its next input phase:
//  - the mouse: its position and buttons to Engine::mouse(), and the mouse as a finger
//    (TouchInput::SetMouse) while the left button is held;
//  - touch-screen fingers to TouchInput::TouchDown / TouchMove / TouchUp. SDL also makes mouse
//    events out of touches (and may make touches out of the mouse); those copies are dropped,
//    so one finger is never two;
//  - keys the engine knows (SdlKeys) to Engine::keyboard(); others are dropped;
//  - focus and visibility changes of the window to Engine::application(); losing the focus
//    also lets go of every held key, the mouse buttons and the fingers, since the window will
//    not hear them come up;
//  - the window closing (SDL_QUIT) as Application::RequestQuit.
// Positions: SDL gives the renderer's logical pixels from the top (Window sets the logical
// size), and touches as 0..1 of it; the engine's screen points are pixels from the bottom
// (Screen), so y becomes Screen::Height() - y.
//
// Needs SDL's event subsystem (the window's video subsystem starts it). Main thread only.
class EventPump {
 public:
  explicit EventPump(Engine& engine) : engine_(&engine) {}

  // Feeds every pending event; returns how many it took off the queue.
  int Pump();
  // Feeds one event (Pump's step; events of kinds it does not use are ignored).
  void Handle(const SDL_Event& event);

 private:
  struct Touch {
    std::int64_t id;
    Vector2 position;
  };

  void HandleMouseMotion(const SDL_MouseMotionEvent& motion);
  void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down);
  void HandleMouseWheel(const SDL_MouseWheelEvent& wheel);
  void HandleFinger(const SDL_TouchFingerEvent& finger, std::uint32_t type);
  void HandleKey(const SDL_KeyboardEvent& key, bool down);
  void HandleWindow(const SDL_WindowEvent& window);
  void LetGoOfEverything();
  Touch* FindTouch(std::int64_t id);

  static Vector2 FromLogical(int x, int y);
  static Vector2 FromNormalised(float x, float y);

  Engine* engine_;
  Vector2 mousePosition_;
  bool leftDown_ = false;
  std::vector<Touch> touches_;  // touch fingers down as fed, in the order they went down
};

}  // namespace engine
