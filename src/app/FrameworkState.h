#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry/Json.h"

class GameSession;

// The framework's game cycle at the end of a run, for the state file: whether play runs, the
// stored level number and framework money, the loaded level's name and the core state's
// diagnostics lines. A scene without a CoreManager reports the stored values and no lines.
//   {"gameStarted", "level", "money", "activeLevel" (null when none), "stats": [lines]}
struct FrameworkState {
  bool gameStarted = false;
  int level = 0;
  int money = 0;
  std::optional<std::string> activeLevel;
  std::vector<std::string> stats;

  static FrameworkState Of(GameSession& session);
  engine::Json ToJson() const;
};
