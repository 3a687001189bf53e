#pragma once

// The shipped main scene on its largest board with a supply of N balls, played headless by a
// fast tapper, for the frame benchmarks (bench_board: logic and physics; bench_full_frame: the
// same with drawing). Header-only: each benchmark is its own program.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "app/AppComponents.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Screen.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

inline constexpr int kMainSceneIndex = 1;
inline constexpr int kLargestBoard = 5;
inline constexpr int kBallLayer = 8;  // as assets/settings/Physics2D.json sets it up
// Ten taps a second, a fast player: each starts a burst of ceiling(N / 10) balls at ten a
// second, so the bursts under way can drop far more than come back and the supply stays empty.
inline constexpr int kFramesPerTap = 6;

// The value below which a fraction q of the values lie (q = 0.5: the median).
inline double Centile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// Times the physics part of a frame from inside it. Added after everything else, its fixed-step
// hook is the last one before the physics step, and its per-frame hook the last of the frame's
// per-frame hooks: so the time between them is the physics step with its trigger and collision
// notifications (the catchers paying, the routes taking balls, the pins punching) plus the
// per-frame hooks (the drop point's sweep, the particles), which are small next to it.
class PhysicsProbe : public engine::Component {
 public:
  void OnFixedStep() override {
    start_ = Clock::now();
    stepped_ = true;
  }
  void OnFrame() override {
    if (!stepped_ || !timing) return;
    stepped_ = false;
    seconds += std::chrono::duration<double>(Clock::now() - start_).count();
    ++frames;
  }
  bool timing = false;
  double seconds = 0;
  int frames = 0;  // frames that ran a physics step

 private:
  Clock::time_point start_;
  bool stepped_ = false;
};

// The main scene with the largest board in place and `balls` in the supply, dropped by a tap
// every frame. Owns what a run needs, in the order it must outlive each other.
class ShippedBoard {
 public:
  explicit ShippedBoard(int balls) : store_(engine::PreferenceStore::OpenInMemory()) {
    engine::Log::SetSink([](engine::LogSeverity severity, std::string_view text) {
      if (severity != engine::LogSeverity::Info) engine::Log::WriteToStandardError(severity, text);
    });
    engine::Random::Seed(1);
    engine::Screen::Reset();
    engine::Prefs::Use(store_.get());
    engine::Prefs::SetInt("Board", kLargestBoard);
    engine::Prefs::SetInt("total_ball_key", balls);
    RegisterAllComponents(registry_);  // the game session's catalogue: the scene names framework types too
    library_ = std::make_unique<engine::AssetLibrary>(registry_);
    engine_ = std::make_unique<engine::Engine>();
    engine_->physics2d().SetLayersCollide(kBallLayer, kBallLayer, false);
    if (!library_->InstallBuildList(*engine_) || !engine_->LoadSceneNow(kMainSceneIndex)) std::abort();
    probe_ = engine_->scene().CreateObject("Physics Probe").AddComponent<PhysicsProbe>();
    supply_ = engine_->scene().FindComponent<BoardBallController>();
    boards_ = engine_->scene().FindComponent<BoardLevelController>();
    if (!supply_ || !boards_) std::abort();
  }
  ~ShippedBoard() {
    engine_.reset();
    engine::Prefs::Use(nullptr);
  }
  ShippedBoard(const ShippedBoard&) = delete;
  ShippedBoard& operator=(const ShippedBoard&) = delete;

  // One frame of play; every kFramesPerTap-th frame has a tap in it.
  void Frame() {
    if (++frame_ % kFramesPerTap == 0)
      engine_->touch().Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f});
    engine_->Frame(engine_->HeadlessFrameDelta());
  }
  void Play(double seconds) {
    const double until = engine::Time::Clock() + seconds;
    while (engine::Time::Clock() < until) Frame();
  }

  int InFlight() const { return supply_->totalBallCount() - supply_->CurrentBallCount(); }
  // Balls in the physics as moving bodies (the rest of the bodies are travelling routes).
  int Falling() {
    int n = 0;
    for (engine::Rigidbody2D* body : engine_->scene().FindComponents<engine::Rigidbody2D>())
      n += body->InSimulation() && body->BodyType() == engine::BodyType2D::Dynamic;
    return n;
  }
  engine::GameObject& Board() { return *boards_->CurrentlyActiveBoard(); }
  engine::Engine& engine() { return *engine_; }
  PhysicsProbe& probe() { return *probe_; }

 private:
  engine::ComponentRegistry registry_;
  std::unique_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::AssetLibrary> library_;
  std::unique_ptr<engine::Engine> engine_;
  BoardBallController* supply_ = nullptr;
  BoardLevelController* boards_ = nullptr;
  PhysicsProbe* probe_ = nullptr;
  int frame_ = 0;
};

}  // namespace bench_support
