/*
 * Translates SDL key codes to engine keys in two steps: letters, digits and function keys by
 * arithmetic on their contiguous runs, everything else through a switch that yields nullopt for
 * codes it does not list.
 */
#include "platform/window/SdlKeys.h"

namespace engine {

namespace {

template <class E>
Key Offset(Key first, E steps) {
  return static_cast<Key>(static_cast<int>(first) + static_cast<int>(steps));
}

std::optional<Key> NamedKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
  // These three ranges depend on Key declaring A to Z, Digit0 to Digit9 and F1 to F12
  // consecutively in SDL's order: SDLK_a + 2, for example, becomes Key::A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return Offset(Key::A, code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return Offset(Key::Digit0, code - SDLK_0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return Offset(Key::F1, code - SDLK_F1);
  return NamedKey(code);
}

}  // namespace engine
