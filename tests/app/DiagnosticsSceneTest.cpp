// The diagnostics the main scene carries (one template instance): the statistics overlay, the
// debug level panel and the finger picture, hidden at start and shown by key chords; the remote
// settings that take the overlay and the touch tools away.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "framework/helpers/ActiveToggle.h"
#include "framework/input/TouchSwitcher.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/ui/Chronometer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Key.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using engine::Key;

constexpr const char* kSeparator = "\n---------------------------------\n";

// The shipped game booted with remote settings served from a loopback server (so the boot's
// RemoteConfig carries them into the main scene), driven by keys and fingers.
class DiagnosticsScene : public ::testing::Test {
 protected:
  void Boot(const nlohmann::json& settings) {
    session_.reset();
    server_ = std::make_unique<testing_support::LoopbackServer>();
    server_->server().Get("/production.json", [settings](const auto&, auto& res) {
      res.set_content(settings.dump(), "application/json");
    });
    ASSERT_TRUE(server_->Start());
    GameSession::Options options;
    options.assetsRoot = std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets";
    options.dataFolder = temp_.Path() / ("data" + std::to_string(++boots_));
    options.remoteConfigUrl = server_->Url();
    session_ = std::make_unique<GameSession>(options);
    std::string error;
    ASSERT_TRUE(session_->Start(error, GameSession::Entry::Boot)) << error;
    ASSERT_EQ(Scene().Name(), "Main");
    session_->RunFrames(30);
  }
  engine::Scene& Scene() { return session_->engine().scene(); }
  engine::GameObject* Find(const char* name) { return Scene().FindObject(name); }
  // Holds LeftShift, taps `key`, lets both go: the chord fires in the frame `key` goes up.
  void Chord(Key key) {
    engine::Keyboard& keyboard = session_->engine().keyboard();
    const std::pair<Key, bool> steps[] = {{Key::LeftShift, true}, {key, true}, {key, false}, {Key::LeftShift, false}};
    for (auto [which, down] : steps) {
      keyboard.SetKey(which, down);
      session_->RunFrames(1);
    }
  }
  // Three fingers go down on the board (and come up again).
  void ThreeFingers() {
    engine::TouchInput& touch = session_->engine().touch();
    for (std::int64_t finger = 0; finger < 3; ++finger) {
      touch.PressFinger(100 + finger, {270, 400});
      session_->RunFrames(1);
    }
    for (std::int64_t finger = 0; finger < 3; ++finger) touch.ReleaseFinger(100 + finger);
    session_->RunFrames(1);
  }
  bool Shown(const char* name) {
    engine::GameObject* object = Find(name);
    return object && object->ActiveInHierarchy();
  }
  std::string Visible() {
    std::string text;
    for (const char* name : {"Stats Overlay", "Debug Panel", "Finger"})
      if (Shown(name)) text += (text.empty() ? "" : " ") + std::string(name);
    return text.empty() ? "nothing" : text;
  }
  // The overlay object, found through the chord that toggles it (it is hidden at start).
  engine::GameObject* Overlay() {
    auto* toggle = Find("Stats Chord")->GetComponent<Core::HelperComponents::ActiveToggle>();
    return toggle->targets.at(0).Get();
  }

  testing_support::LogCapture log_;
  testing_support::TempFolder temp_{"pegfall-diagnostics"};
  std::unique_ptr<testing_support::LoopbackServer> server_;
  std::unique_ptr<GameSession> session_;
  int boots_ = 0;
};

const nlohmann::json kServed = {{"touchToolsEnabled", true}, {"isStatsEnabled", true}};

TEST_F(DiagnosticsScene, ChordsShowAndHideEachPieceAndTheOverlayShowsItsSources) {
  Boot(kServed);
  EXPECT_EQ(Visible(), "nothing") << "all hidden at start";
  const std::vector<std::pair<Key, const char*>> steps = {
      {Key::S, "Stats Overlay"}, {Key::D, "Stats Overlay Debug Panel"}, {Key::F, "Stats Overlay Debug Panel Finger"},
      {Key::S, "Debug Panel Finger"}, {Key::D, "Finger"}, {Key::F, "nothing"}, {Key::S, "Stats Overlay"},
  };
  for (const auto& [key, visible] : steps) {
    Chord(key);
    EXPECT_EQ(Visible(), visible) << "after the chord with key " << static_cast<int>(key);
  }
  // Holding S alone and letting it go is no chord.
  session_->engine().keyboard().SetKey(Key::S, true);
  session_->RunFrames(1);
  session_->engine().keyboard().SetKey(Key::S, false);
  session_->RunFrames(1);
  EXPECT_EQ(Visible(), "Stats Overlay");

  // The overlay gathers the remote settings (carried over from the boot) and the play-time
  // chronometer; the board game has no core game state of its own, so the chronometer waits.
  const std::string text = Find("Stats Overlay")->GetComponent<engine::UITextMesh>()->RawText();
  const std::string remote = Scene().FindComponent<Managers::RemoteConfig>()->GetStats();
  const std::string chrono = Scene().FindComponent<Core::UI::Chronometer>()->GetStats();
  EXPECT_EQ(chrono, "  00:00:00:000");
  EXPECT_EQ(text, remote + kSeparator + chrono + kSeparator);
  EXPECT_EQ(remote, "isStatsEnabled: true\ntouchToolsEnabled: true\n") << "the served settings, one a line";

  // The debug panel shows the stored level counted from 0 and steps it.
  Chord(Key::D);
  auto* label = Find("Debug Level")->GetComponent<engine::Text>();
  EXPECT_EQ(label->GetText(), "0");
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

// Three fingers on the screen flip the overlay unless the remote setting switches the touch
// tools off; a remote "isStatsEnabled" false removes the overlay the first time it would show.
TEST_F(DiagnosticsScene, RemoteSettingsRemoveTheOverlayAndTheTouchTools) {
  struct Case {
    const char* name;
    nlohmann::json served;
    const char* afterThreeFingers;
    bool toolsAlive;
    const char* afterChord;
    bool overlayAlive;
  };
  const std::vector<Case> cases = {
      {"both on", kServed, "Stats Overlay", true, "nothing", true},
      {"touch tools off", {{"touchToolsEnabled", false}, {"isStatsEnabled", true}}, "nothing", false, "Stats Overlay", true},
      {"statistics off", {{"touchToolsEnabled", true}, {"isStatsEnabled", false}}, "nothing", true, "nothing", false},
      {"both off", {{"touchToolsEnabled", false}, {"isStatsEnabled", false}}, "nothing", false, "nothing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.served);
    ThreeFingers();
    EXPECT_EQ(Visible(), c.afterThreeFingers);
    EXPECT_EQ(Scene().FindComponent<Core::Input::TouchSwitcher>() != nullptr, c.toolsAlive);
    Chord(Key::S);
    EXPECT_EQ(Visible(), c.afterChord);
    EXPECT_EQ(Overlay() != nullptr, c.overlayAlive);
    Chord(Key::D);
    EXPECT_TRUE(Shown("Debug Panel")) << "the debug panel is not switched by either setting";
  }
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

}  // namespace
