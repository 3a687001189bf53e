/*
 * Starts a game session on a damaged copy of the project's assets folder and checks that the start
 * is refused with exactly the expected message. A table gives each case one file to replace or
 * remove and the text that must come back. A single loop runs the table, and every row gets a new
 * temporary folder, so the damage of one row never reaches the next. Within a row the order
 * matters: copy, damage, then start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// One way to spoil the assets. The text replaces the whole file and the other files stay as
// copied, so a message can depend on them: "the build has 3" comes from a row that changes only
// the boot scene, and holds while the project's own build list has three scenes.
struct BrokenStart {
  const char* what;
  const char* file;  // relative to the assets folder
  const char* text;  // nullptr: the file is removed
  // Compared as a whole, so a change of wording in the program needs the same change here.
  const char* error;  // what Start says; "<root>" stands for the assets folder
};

// Whatever part of the start-up fails, the reason names it: the file and value at fault, or
// the scene index the boot scene asked for and where that index was written.
const BrokenStart kBrokenStarts[] = {
    {"no build list", "build.json", nullptr,
     "the build list in <root> could not be read: there is no build list (no file assets/build.json)"},
    {"a build list of one scene", "build.json", R"({"scenes": ["Boot"]})",
     "assets/build.json: /scenes: the build list needs a boot scene and a main scene, it has 1"},
    {"a main scene that is not the game's", "build.json", R"({"scenes": ["Boot", "Boot"]})",
     "assets/build.json: /scenes/1: the main scene 'Boot' lacks the hub or a piece of the board controller "
     "(NoTemplateActionManager, BoardBallController, UpgradeController, BoardLevelController)"},
    {"a broken boot scene", "scenes/Boot.json", R"({"objects": [{"components": [{"type": "BootLoader"}]}]})",
     "the scene 'Boot' could not be loaded: assets/scenes/Boot.json: /objects/0/components/0/type: there is no "
     "component type 'BootLoader'"},
    {"a boot scene asking for a scene the build lacks", "scenes/Boot.json",
     R"({"objects": [{"components": [{"type": "RemoteConfig", "increaseSceneOnLoad": true, "mainSceneIndex": 7, "minimumWaitDuration": 0}]}]})",
     "the boot scene did not bring up the main scene: There is no scene at build index 7 (the build has 3)"},
    {"a boot scene asking for nothing", "scenes/Boot.json", R"({"objects": [{"name": "Idle"}]})",
     "assets/scenes/Boot.json: the boot scene did not load the main scene within 5 s (its minimum wait, the fetch's "
     "time-out and 2 s more; it is the first scene of assets/build.json: /scenes/0)"},
    {"the main scene listed as the boot scene", "build.json", R"({"scenes": ["Main", "Main"]})",
     "assets/scenes/Main.json: the boot scene did not load the main scene within 5 s (its minimum wait, the fetch's "
     "time-out and 2 s more; it is the first scene of assets/build.json: /scenes/0)"},
    {"a broken main scene", "scenes/Main.json", R"({"objects": [{"layer": 40}]})",
     "the boot scene did not bring up the main scene: assets/scenes/Main.json: /objects/0/layer: a layer is from 0 "
     "to 31, got 40"},
    {"a remote-settings fetch without a time-out", "settings/Services.json",
     R"({"type": "ServiceSettings", "remoteConfigTimeout": 0})",
     "the settings asset 'Services' could not be read (see the log): assets/settings/Services.json: "
     "/remoteConfigTimeout: expected a number from 0.01 to 600, got 0"},
    {"a collector retrying without a pause", "settings/Services.json",
     R"({"type": "ServiceSettings", "collectorRetryMin": 0})",
     "the settings asset 'Services' could not be read (see the log): assets/settings/Services.json: "
     "/collectorRetryMin: expected a number from 0.01 to 86400, got 0"},
    {"broken physics settings", "settings/Physics2D.json", R"({"type": "Physics2DSettings", "gravity": [0, -1e9]})",
     "the settings asset 'Physics2D' could not be read: assets/settings/Physics2D.json: /gravity/1: expected a "
     "number from -1000 to 1000, got -1000000000"},
};

TEST(StartFailure, SaysWhatFailedAndNamesTheFileAndValue) {
  for (const BrokenStart& row : kBrokenStarts) {
    SCOPED_TRACE(row.what);
    testing_support::TempFolder temp{"pegfall-start"};
    const std::filesystem::path root = temp.Path() / "assets";
    // Without the recursive option the copy would leave out subfolders such as scenes and
    // settings, and rows would fail for the wrong reason. Working on a copy keeps the source tree
    // unchanged.
    std::filesystem::copy(std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets", root,
                          std::filesystem::copy_options::recursive);
    // The temporary stream is closed when the statement ends, so the new text is on disk before
    // the session starts.
    if (row.text) std::ofstream(root / row.file, std::ios::trunc) << row.text;
    else std::filesystem::remove(root / row.file);

    // Declared ahead of the session and so destroyed after it, which keeps the capture in place
    // while the session is torn down.
    testing_support::LogCapture log;
    GameSession session(GameSession::Options{root, std::nullopt, 1});
    std::string error;
    // EXPECT rather than ASSERT, so a start that succeeds by mistake still has its message
    // compared and the remaining rows still run.
    EXPECT_FALSE(session.Start(error));
    std::string expected = row.error;
    // The folder's path is known only at run time, so the table holds a six-character mark that is
    // swapped for it here. Only the first mark is replaced, and a row without one is compared as
    // written.
    if (const auto at = expected.find("<root>"); at != std::string::npos) expected.replace(at, 6, root.string());
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
