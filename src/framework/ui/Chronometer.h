#pragma once

#include <string>

#include "framework/core/IStats.h"
#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::UI {

// Measures the time spent in play (scaled game time) and reports it as a statistics block.
// With `runOnGameplay` it follows the game: stopped at 0 when a level loads, running from the
// game's start, paused on a win or a loss.
class Chronometer : public engine::Component, public Core::Interfaces::IStats {
 public:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  void StartChronometer() { _isActive = true; }
  void PauseChronometer() { _isActive = false; }
  void StopChronometer() {
    timer = 0;
    _isActive = false;
  }

  // Two blanks, then hours (within the day), minutes, seconds and milliseconds of the time,
  // rounded to the millisecond: "  00:01:23:250".
  std::string GetStats() override;
  static std::string Format(double seconds);

  float Timer() const { return timer; }
  bool IsActive() const { return _isActive; }
  void SetRunOnGameplay(bool run) { runOnGameplay = run; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool runOnGameplay = true;
  float timer = 0;
  bool _isActive = false;
};

}  // namespace Core::UI
