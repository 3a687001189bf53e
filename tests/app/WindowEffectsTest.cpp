// The window's effect devices, on SDL's dummy display and dummy sound driver: the sounds a
// scripted purchase asks for are heard through the mixer, and --mute keeps the audio device
// closed while the requests are still recorded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/window/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace {

// The money comes at 0.1 s and the click at 0.3 s, so the purchase can be paid for, and both fall
// inside the 0.6 s run.
constexpr const char* kPurchase =
    R"({"time": 0.1, "call": {"object": "Game Hub", "component": "NoTemplateActionManager", "operation": "EarnMoney", "argument": 100}}
{"time": 0.3, "call": {"object": "Ball Upgrade", "component": "Button", "operation": "Click"}}
)";

// Plays the script through a whole App run and returns the state file it leaves, or a null value
// when there is none. The checks are EXPECTs because ASSERT needs a function that returns void.
nlohmann::json RunWindow(testing_support::TempFolder& folder, std::vector<std::string> extra) {
  std::ofstream(folder / "buy.jsonl") << kPurchase;
  std::vector<std::string> args = {"--seconds", "0.6", "--script", (folder / "buy.jsonl").string(), "--state-file",
                                   (folder / "state.json").string(), "--data-dir", (folder / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  EXPECT_EQ(error, "");
  std::ostringstream out, err;
  EXPECT_EQ(App(options, out, err).Run(), 0) << err.str();
  std::ifstream in(folder / "state.json");
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

TEST(WindowEffects, ThePurchaseIsHeardThroughTheMixerAndMuteKeepsTheDeviceClosed) {
  window_testing::ScopedEnvironment env;
  env.UseTheDummyDisplay();
  {
    testing_support::TempFolder folder;
    const nlohmann::json state = RunWindow(folder, {"--volume", "0.5"});
    const nlohmann::json& sounds = state["sounds"];
    EXPECT_EQ(sounds["muted"], false);
    EXPECT_FLOAT_EQ(sounds["masterVolume"].get<float>(), 0.5f);
    // value() gives 0 for a sound that was not recorded, so a missing click fails the comparison
    // instead of throwing.
    EXPECT_EQ(sounds["byName"].value("click", 0), 1) << sounds;
    EXPECT_EQ(sounds["heard"], sounds["requested"]) << "every request reached the device: " << sounds;
    EXPECT_EQ(state["haptics"]["byPreset"].value("LightImpact", 0), 1) << "recorded without a controller";
  }
  {
    // A new folder gives this run its own data directory, so the money and the upgrade of the
    // first run cannot carry over.
    testing_support::TempFolder folder;
    const nlohmann::json state = RunWindow(folder, {"--mute"});
    EXPECT_EQ(state["sounds"]["muted"], true);
    EXPECT_EQ(state["sounds"]["byName"].value("click", 0), 1);
    // The click is still counted by name above, while nothing is heard.
    EXPECT_EQ(state["sounds"]["heard"], 0);
  }
  // SDL_WasInit returns the bits of the subsystems still running, so 0 means that both audio and
  // controllers were shut down.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER), 0u) << "the devices went with the window";
}

}  // namespace
