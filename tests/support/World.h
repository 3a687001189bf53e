#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "support/LogCapture.h"

namespace testing_support {

// A running engine for a test: a fixed frame delta (1/60 s), a fixed seed, the log captured,
// and a fresh in-memory preference store of its own. Objects are built in code; Step() runs
// frames headless.
class World {
 public:
  explicit World(std::uint64_t seed = 1) : prefs_(engine::PreferenceStore::OpenInMemory()) {
    engine::Random::Seed(seed);
    engine::Prefs::Use(prefs_.get());
    engine_ = std::make_unique<engine::Engine>();
  }
  ~World() {
    engine_.reset();
    engine::Prefs::Use(nullptr);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->scene(); }
  LogCapture& log() { return log_; }

  engine::GameObject& Create(std::string name = "", engine::GameObject* parent = nullptr) {
    return scene().CreateObject(std::move(name), parent);
  }
  void Step(int frames = 1) { engine_->RunFrames(frames); }

 private:
  LogCapture log_;  // first in, last out: captures the engine's teardown too
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
