/*
 * Plays rumble patterns on a game controller that is looked for on demand through SDL. Rumble
 * first makes sure an attached controller is open, then scales the two motor strengths to SDL's
 * 16-bit range. If the constructor could not open the subsystem, no controller is looked for and
 * the destructor does not quit it.
 */
#include "platform/haptics/GameControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/log/Log.h"

namespace engine {

namespace {

// Clamping first keeps the product within 16 bits: 0.5 gives 32767 (the half is dropped), 1 and
// above give 65535.
Uint16 MotorStrength(float fraction) { return static_cast<Uint16>(std::clamp(fraction, 0.f, 1.f) * 0xFFFF); }

}  // namespace

GameControllerRumble::GameControllerRumble() {
  subsystemOpen_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystemOpen_)
    Log::Warning(std::string("Haptics: no game controllers (") + SDL_GetError() + "): patterns are only recorded");
}

GameControllerRumble::~GameControllerRumble() {
  // The handle is closed while the subsystem it came from is still running.
  CloseController();
  if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllerRumble::Rumble(const RumblePattern& pattern) {
  if (!EnsureController()) return false;
  return SDL_GameControllerRumble(controller_, MotorStrength(pattern.lowFrequency), MotorStrength(pattern.highFrequency),
                                  pattern.milliseconds) == 0;
}

bool GameControllerRumble::EnsureController() {
  if (!subsystemOpen_) return false;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
  // A pulled-out controller still holds an open handle. Closing it also nulls controller_, without
  // which the loop below would not run.
  CloseController();
  for (int i = 0, count = SDL_NumJoysticks(); i < count && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return controller_ != nullptr;
}

void GameControllerRumble::CloseController() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
}

}  // namespace engine
