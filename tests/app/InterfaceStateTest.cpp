// The interface in the state file: a level scene with the framework's screens, text widgets and
// camera rig, played headless through a session and written the way --state-file writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/GameState.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/window/FrameRate.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// The level scene's managers with four screens, two labels (one without a display) and a rig
// per game moment, added to a copy of the shipped assets.
constexpr const char* kScene = R"({"objects": [
  {"id": "actions", "name": "ActionManager", "components": [{"type": "ActionManager"}]},
  {"id": "touch", "name": "Touch Controller", "components": [{"type": "TouchController"}]},
  {"id": "core", "name": "CoreManager", "components": [{"type": "CoreManager", "autoStart": false}, {"type": "GameManager"}]},
  {"id": "main_camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -8],
   "components": [{"type": "Camera"}, {"type": "CameraBrain", "blendTime": 0.2}]},
  {"id": "rig_start", "name": "Start Rig", "position": [0, 0, -12], "components": [{"type": "VirtualCamera"}]},
  {"id": "rig_play", "name": "Play Rig", "position": [0, 1, -8], "components": [{"type": "VirtualCamera"}]},
  {"id": "rig_win", "name": "Win Rig", "position": [0, 2, -6], "components": [{"type": "VirtualCamera"}]},
  {"id": "rig_lost", "name": "Lost Rig", "position": [0, -2, -6], "components": [{"type": "VirtualCamera"}]},
  {"id": "cameras", "name": "Cameras", "components": [{"type": "CameraManager",
    "brain": {"component": "main_camera", "type": "CameraBrain"},
    "virtualCameras": [{"cameraStatus": "StartCamera", "camera": {"component": "rig_start"}},
                       {"cameraStatus": "InGameCamera", "camera": {"component": "rig_play"}},
                       {"cameraStatus": "WinCamera", "camera": {"component": "rig_win"}},
                       {"cameraStatus": "LostCamera", "camera": {"component": "rig_lost"}}]}]},
  {"id": "levels", "name": "LevelManager", "components": [{"type": "LevelManager", "AutoLoad": true,
    "Levels": [{"settings": "Meadow"}, {"settings": "Canyon"}], "AllLevels": [{"settings": "Meadow"}, {"settings": "Canyon"}]}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "UIManager"}],
   "children": [
     {"id": "start", "name": "Start Screen", "components": [{"type": "RectTransform"},
       {"type": "StartUIController", "uiObjects": [{"component": "start_part"}]}],
      "children": [{"id": "start_part", "name": "Start Part", "components": [{"type": "RectTransform"}]}]},
     {"id": "ingame", "name": "Play Screen", "components": [{"type": "RectTransform"},
       {"type": "InGameUIController", "uiObjects": [{"component": "ingame_part"}]}],
      "children": [{"id": "ingame_part", "name": "Play Part", "components": [{"type": "RectTransform"}],
        "children": [
          {"name": "Level Label", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "LevelText", "prefix": "Level "}]},
          {"name": "Bare Label", "components": [{"type": "RectTransform"}, {"type": "TextController"}]}]}]},
     {"id": "end", "name": "End Screen", "components": [{"type": "RectTransform"},
       {"type": "EndUIController", "uiObjects": [{"component": "end_part"}],
        "failPanel": {"object": "fail"}, "winPanel": {"object": "win"}}],
      "children": [{"id": "end_part", "name": "End Part", "components": [{"type": "RectTransform"}]},
                   {"id": "fail", "name": "Fail Panel"}, {"id": "win", "name": "Win Panel"}]},
     {"id": "tutorial", "name": "Tutorial Screen", "components": [{"type": "RectTransform"},
       {"type": "TutorialUIController", "uiObjects": [{"component": "tutorial_part"}]}],
      "children": [{"id": "tutorial_part", "name": "Tutorial Part", "components": [{"type": "RectTransform"}]}]}
   ]}
]})";

// Plays one session through six moments in a fixed order and writes and checks the state file
// after each. No moment starts afresh: each begins where the one before it left the managers, so
// adding, dropping or moving one changes what the later ones must expect.
TEST(InterfaceState, TheStateFileNamesTheVisibleScreensTheWidgetTextsAndTheCameraAtEachMoment) {
  testing_support::LogCapture log;
  testing_support::TempFolder temp("pegfall-interface-state");
  const std::filesystem::path assets = temp / "assets";
  // The scene has to sit among the other assets to be opened by name, so it goes into a private
  // copy and the source tree stays untouched. The recursive option brings the subfolders along,
  // including the scenes folder that the next write needs.
  std::filesystem::copy(std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets", assets,
                        std::filesystem::copy_options::recursive);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // OpenScene reads the file.
  std::ofstream(assets / "scenes" / "Screens.json") << kScene;
  GameSession::Options options;
  options.assetsRoot = assets;
  options.dataFolder = temp / "data";
  // Declared after the temporary folder and the log, so it is destroyed before them and its data
  // folder outlasts it.
  GameSession session(options);
  std::string error;
  ASSERT_TRUE(session.OpenScene("Screens", error)) << error;
  session.RunFrames(3);
  Managers::CoreManager* core = Managers::CoreManager::Instance().Get();
  ASSERT_NE(core, nullptr);

  // Reads back what was really written to disk instead of asking the managers. All calls share one
  // path. The lambda returns its json by value, so the framework section is copied out before the
  // parsed document goes away.
  const auto written = [&] {
    const std::filesystem::path file = temp / "state.json";
    std::string writeError;
    EXPECT_TRUE(GameState::Of(session).WriteTo(file, writeError)) << writeError;
    std::ifstream in(file);
    return nlohmann::json::parse(in)["framework"];
  };
  // Joins the names of the visible screens with single spaces, in file order, so two screens shown
  // together read "Play Screen Tutorial Screen" and none gives an empty string. A change in the
  // order of the list fails the comparison too.
  const auto visible = [](const nlohmann::json& framework) {
    std::string names;
    for (const nlohmann::json& screen : framework["screens"])
      if (screen["visible"].get<bool>()) names += (names.empty() ? "" : " ") + screen["name"].get<std::string>();
    return names;
  };
  struct Moment {
    const char* what;
    // A plain function pointer, which only lambdas without captures convert to; that is why the
    // manager is passed in as an argument.
    void (*act)(Managers::CoreManager&);
    const char* screens;
    const char* camera;
    const char* level;
  };
  // The level column follows the label's text even while its screen is hidden: after the win,
  // IncreaseLevel leaves only the start screen visible, yet the label already reads "Level 2". The
  // tutorial screen is expected on the first level's play and not on the second's.
  const Moment moments[] = {
      // The level label sits on the hidden play screen: listed, empty until that screen first shows.
      {"level loaded, waiting for a tap", [](Managers::CoreManager&) {}, "Start Screen", "StartCamera", ""},
      {"play on a level with a tutorial", [](Managers::CoreManager& c) { c.StartGame(); }, "Play Screen Tutorial Screen",
       "InGameCamera", "Level 1"},
      {"win", [](Managers::CoreManager& c) { c.WinGame(); }, "End Screen", "WinCamera", "Level 1"},
      {"next level", [](Managers::CoreManager& c) { c.IncreaseLevel(); }, "Start Screen", "StartCamera", "Level 2"},
      {"play again", [](Managers::CoreManager& c) { c.StartGame(); }, "Play Screen", "InGameCamera", "Level 2"},
      {"loss", [](Managers::CoreManager& c) { c.LostGame(); }, "End Screen", "LostCamera", "Level 2"},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.what);
    moment.act(*core);
    // The file is written only after the frames that follow the action, so it shows the settled
    // result and not the state in the middle of the call.
    session.RunFrames(2);
    const nlohmann::json framework = written();
    EXPECT_EQ(visible(framework), moment.screens) << framework["screens"].dump();
    // Start, play, end and tutorial make four. The check on visible names skips hidden screens, so
    // it would not notice one missing from the list; this one does.
    EXPECT_EQ(framework["screens"].size(), 4u) << "every screen is listed, shown or not";
    EXPECT_EQ(framework["camera"], moment.camera);
    // Compares the whole array, so an extra widget, an extra key or another order fails as well.
    // Bare Label has a TextController but no Text component and must give null, which keeps it
    // apart from a label whose text is empty, such as Level Label in the first moment.
    EXPECT_EQ(framework["texts"], (nlohmann::json::array({{{"name", "Level Label"}, {"text", moment.level}},
                                                           {{"name", "Bare Label"}, {"text", nullptr}}})));
  }
  // One IncreaseLevel has moved the game from Meadow to Canyon, and neither replaying nor losing
  // moves it further.
  EXPECT_EQ(written()["activeLevel"], "Canyon");
  // The frame rate is reset through the class and not through this session, so it is put back here
  // for tests that run later in the same process.
  engine::FrameRate::Reset();
}

}  // namespace
