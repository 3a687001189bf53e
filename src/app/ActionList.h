#pragma once

#include <iosfwd>
#include <string>

#include "app/GameSession.h"

// --list-actions SCENE: builds the scene (no frame is run, nothing is stored) and prints every
// action that can be bound by name, one "<name> <kind>" line each, in the order the scene's
// ActionManager finds them: its own eight, then each action source's in scene order.
class ActionList {
 public:
  // 0 when listed; 1, with the reason on `err`, when the scene cannot be read or has no
  // ActionManager.
  static int Print(GameSession::Options options, const std::string& sceneName, std::ostream& out, std::ostream& err);
};
