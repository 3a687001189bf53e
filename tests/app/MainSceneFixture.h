#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/SceneRunHelpers.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Time.h"
#include "platform/math/Vector2.h"
#include "platform/render/Screen.h"
#include "platform/text/NumberFormat.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace scene_testing {

// The hub's actions in the order they were raised, with their argument (0 when none).
struct HubEvent {
  std::string action;
  double value = 0;
  bool operator==(const HubEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HubEvent& e) { return out << e.action << "(" << e.value << ")"; }

// Records every hub action it is attached to; attach before the first frame to see start-up.
class HubJournal {
 public:
  void Attach(NoTemplateActionManager& hub) {
    hub.OnBallDropped.Add([this](int n) { events.push_back({"OnBallDropped", double(n)}); });
    hub.OnBallRegained.Add([this](int n) { events.push_back({"OnBallRegained", double(n)}); });
    hub.MoneyChanged.Add([this](float v) { events.push_back({"MoneyChanged", v}); });
    hub.MoneyGained.Add([this](float v) { events.push_back({"MoneyGained", v}); });
    hub.BoardUpdated.Add([this] { events.push_back({"BoardUpdated", 0}); });
    hub.IncomeUpdated.Add([this] { events.push_back({"IncomeUpdated", 0}); });
  }
  std::size_t Count(const std::string& action) const {
    std::size_t n = 0;
    for (const HubEvent& e : events) n += e.action == action;
    return n;
  }
  std::vector<HubEvent> events;
};

// The real main scene from the source tree's assets, run headless in a fresh data folder of its
// own (with a real preference store file), with a fixed seed and the log captured.
class MainScene : public ::testing::Test {
 protected:
  // The texts checked here are written with a decimal point, whatever locale an earlier run in
  // this process took from the environment.
  MainScene() { engine::NumberFormat::SetDecimalSeparator('.'); }

  static std::filesystem::path Assets() { return std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets"; }
  std::filesystem::path DataFolder() const { return temp_.Path() / "data"; }

  // A new session on the data folder (any earlier one is closed first, as a restart would).
  // With Entry::Main the scene is built but has not had its first frame yet.
  GameSession& StartSession(GameSession::Entry entry = GameSession::Entry::Main, std::uint64_t seed = 7) {
    session_.reset();
    session_ = std::make_unique<GameSession>(GameSession::Options{assets_, DataFolder(), seed});
    std::string error;
    EXPECT_TRUE(session_->Start(error, entry)) << error;
    journal_.events.clear();
    if (NoTemplateActionManager* hub = session_->hub()) journal_.Attach(*hub);
    return *session_;
  }
  // Sessions from here on play a copy of the shipped assets in which `file` (relative to the
  // assets folder) has `authored` replaced by `edited`: the shipped game with one design change.
  void UseAssetsWith(const std::filesystem::path& file, const std::string& authored, const std::string& edited) {
    scene_testing::EditAssetCopy(Assets(), temp_.Path() / "assets", assets_, file, authored, edited);
  }

  GameSession& session() { return *session_; }
  void CloseSession() { session_.reset(); }

  // Runs frames until `done` holds or `seconds` of game time have passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return scene_testing::RunSessionUntil(*session_, done, seconds);
  }

  void RunSeconds(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // A point in the middle of the board area, and one on the top bar of the interface.
  static engine::Vector2 BoardPoint() {
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f};
  }
  static engine::Vector2 TopBarPoint() {
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() - 10.f};
  }

  testing_support::LogCapture log_;
  testing_support::TempFolder temp_{"pegfall-scene"};
  HubJournal journal_;  // the hub's actions since the session started (outlives the session)

 private:
  std::unique_ptr<GameSession> session_;
  std::filesystem::path assets_ = Assets();
};

}  // namespace scene_testing
