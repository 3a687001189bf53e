/*
 * Keeps the number of balls in hand and reports its changes through the hub: a drop raises
 * OnBallDropped, a return or an upgrade raises OnBallRegained, both with the new count. The count
 * lives in memory and is filled from the stored total at start, while the total is read from the
 * preferences whenever it is needed.
 */
#include "game/board/BoardBallController.h"

#include "game/board/NoTemplateActionManager.h"
#include <limits>
#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/CheckedPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/ComponentRegistry.h"

namespace {
// Changing this key would orphan the totals already saved, and the supply would fall back to its
// default size.
constexpr const char* kTotalBallKey = "total_ball_key";
}  // namespace

int BoardBallController::totalBallCount() const {
  return engine::CheckedPrefs::IntInRange(kTotalBallKey, 2, 1, std::numeric_limits<int>::max());
}

void BoardBallController::setTotalBallCount(int value) { engine::Prefs::SetInt(kTotalBallKey, value); }

void BoardBallController::OnBeforeFirstFrame() { StartRoutine(StartUp()); }

engine::Routine BoardBallController::StartUp() {
  currentBallCount = totalBallCount();
  _actionManager = NoTemplateActionManager::Instance();
  // Gives components that subscribe during the first frame time to do so before the opening count
  // is raised.
  co_await engine::EndOfFrame{};
  if (_actionManager) _actionManager->OnBallDropped.Raise(currentBallCount);
}

void BoardBallController::BallDropped() {
  --currentBallCount;
  if (_actionManager) _actionManager->OnBallDropped.Raise(currentBallCount);
}

void BoardBallController::BallRegained() {
  if (currentBallCount >= totalBallCount()) return;
  ++currentBallCount;
  if (_actionManager) _actionManager->OnBallRegained.Raise(currentBallCount);
}

void BoardBallController::UpgradeTotalBallCount() {
  const int total = totalBallCount();
  // Tested before either number changes, because adding 1 to the largest int would overflow.
  if (total == std::numeric_limits<int>::max()) {
    engine::Log::Warning("BoardBallController: the ball supply is at its largest (" + std::to_string(total) +
                         "); it grows no further");
    return;
  }
  // Count and total grow together, so the new ball is in hand at once: 3 of 10 becomes 4 of 11.
  ++currentBallCount;
  setTotalBallCount(total + 1);
  if (_actionManager) _actionManager->OnBallRegained.Raise(currentBallCount);
}

void BoardBallController::Register(engine::ComponentRegistry& registry) {
  registry.Register<BoardBallController>("BoardBallController")
      .Operation("BallDropped", &BoardBallController::BallDropped)
      .Operation("BallRegained", &BoardBallController::BallRegained)
      .Operation("UpgradeTotalBallCount", &BoardBallController::UpgradeTotalBallCount);
}
