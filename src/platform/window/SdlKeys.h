#pragma once

#include <SDL_keycode.h>

#include <optional>

#include "platform/input/Key.h"

namespace engine {

// The engine key an SDL key code stands for; none for the keys the game does not read (they
// are not fed at all). Letters are read by their key code, so a key reads as the letter on it.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

}  // namespace engine
