#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry/Json.h"

class GameSession;

// The framework's game cycle at the end of a run, for the state file: whether play runs, the
// stored level number and framework money, the loaded level's name and the core state's
// diagnostics lines. A scene without a CoreManager reports the stored values and no lines.
// Beside them the interface as it stands: each screen (UIElement, by its object's name, in
// creation order) and whether it shows, each text widget (TextController and its kinds, hidden
// ones too) and the text its display shows (null when it has none), and the camera rig's status
// (null without a CameraManager).
//   {"gameStarted", "level", "money", "activeLevel" (null when none), "stats": [lines],
//    "screens": [{"name", "visible"}], "texts": [{"name", "text"}], "camera"}
struct FrameworkState {
  struct Screen {
    std::string name;
    bool visible = false;
  };
  struct Label {
    std::string name;
    std::optional<std::string> text;
  };

  bool gameStarted = false;
  int level = 0;
  int money = 0;
  std::optional<std::string> activeLevel;
  std::vector<std::string> stats;
  std::vector<Screen> screens;
  std::vector<Label> texts;
  std::optional<std::string> camera;  // the CameraStatus name

  static FrameworkState Of(GameSession& session);
  engine::Json ToJson() const;
};
