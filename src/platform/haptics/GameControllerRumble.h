#pragma once

#include "platform/haptics/RumbleDevice.h"

struct _SDL_GameController;

namespace engine {

// The rumble motors of the first connected game controller, through SDL2. Making one opens
// SDL's game-controller subsystem, so only the window makes one; headless runs never do.
// The controller is looked for at each play when none is open (or the open one was pulled
// out), so a controller plugged in mid-game is picked up by the next pattern.
class GameControllerRumble : public RumbleDevice {
 public:
  GameControllerRumble();
  ~GameControllerRumble() override;
  GameControllerRumble(const GameControllerRumble&) = delete;
  GameControllerRumble& operator=(const GameControllerRumble&) = delete;

  // False when the subsystem could not be opened (then every play is only recorded).
  bool Available() const { return subsystemOpen_; }
  bool Rumble(const RumblePattern& pattern) override;

 private:
  bool EnsureController();
  void CloseController();

  _SDL_GameController* controller_ = nullptr;
  bool subsystemOpen_ = false;
};

}  // namespace engine
