#include "game/economy/UpgradeController.h"

#include <limits>
#include <string>

#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/registry/ComponentRegistry.h"

using DefaultNamespace::UpgradePaths;

void UpgradeController::OnBeforeFirstFrame() {
  UpdateAllCostsOnStart();
  FindCollaborators();
}

void UpgradeController::FindCollaborators() {
  _noTemplateActionManager = NoTemplateActionManager::Instance();
  _boardBallController = GetComponent<BoardBallController>();
  _boardLevelController = GetComponent<BoardLevelController>();
  started_ = true;
}

void UpgradeController::UpdateAllCostsOnStart() {
  for (PachinkoUpgrade& record : pachinkoUpgrades) record.cost = record.CostAtLevel(LevelOf(record));
}

int UpgradeController::LevelOf(const PachinkoUpgrade& record) const {
  if (record.path != UpgradePaths::Board) return record.level();
  // The Board level names a board: it must lie within the board switcher's list wherever it
  // is used (the board shown, its price, the next-board test, the camera).
  const BoardLevelController* boards =
      _boardLevelController ? _boardLevelController.Get() : GetComponent<BoardLevelController>();
  const int count = boards ? static_cast<int>(boards->BoardCount()) : 0;
  return count > 0 ? record.level(count) : record.level();
}

PachinkoUpgrade* UpgradeController::Find(UpgradePaths path) {
  for (PachinkoUpgrade& record : pachinkoUpgrades)
    if (record.path == path) return &record;
  return nullptr;
}

const PachinkoUpgrade* UpgradeController::Find(UpgradePaths path) const {
  for (const PachinkoUpgrade& record : pachinkoUpgrades)
    if (record.path == path) return &record;
  return nullptr;
}

float UpgradeController::ReturnCost(UpgradePaths path) const {
  const PachinkoUpgrade* record = Find(path);
  return record ? record->cost : 0.f;
}

int UpgradeController::ReturnUpgradeLevel(UpgradePaths path) const {
  const PachinkoUpgrade* record = Find(path);
  return record ? LevelOf(*record) : 0;
}

void UpgradeController::UpgradeGivenValue(UpgradePaths path) {
  // A purchase before this controller's first frame (from a listener list, say) is carried out
  // in full: start-up's look-ups and prices are made first.
  EnsureStarted();
  if (path == UpgradePaths::Board &&
      (!_boardLevelController || !_boardLevelController->ReturnIfAvailableBoardExist()))
    return;
  PachinkoUpgrade* record = Find(path);
  if (!record) return;
  if (const std::string missing = Unavailable(path, *record); !missing.empty()) {
    engine::Log::Error("UpgradeController.UpgradeGivenValue(" + std::string(DefaultNamespace::NameOf(path)) +
                       "): refused, " + missing + "; nothing was spent");
    return;
  }
  // Money, level and supply are one change in the store: a crash keeps all of it or none.
  engine::PrefsTransaction purchase;
  _noTemplateActionManager->SpendMoney(record->cost);
  // The level is saved before the effect runs: the board switcher, the camera and the
  // catchers read the new level back while they react.
  record->setLevel(LevelOf(*record) + 1);
  switch (path) {
    case UpgradePaths::Ball:
      _boardBallController->UpgradeTotalBallCount();
      break;
    case UpgradePaths::Board:
      _boardLevelController->UpdateReruzuBoardLevel();
      break;
    case UpgradePaths::Income:
      if (_noTemplateActionManager) _noTemplateActionManager->IncomeUpdated.Raise();
      break;
  }
  // The record may have moved if a listener touched the list; look it up again.
  if (PachinkoUpgrade* repriced = Find(path)) repriced->cost = repriced->CostAtLevel(LevelOf(*repriced));
}

void UpgradeController::EnsureStarted() {
  if (started_) return;
  FindCollaborators();
  UpdateAllCostsOnStart();
}

bool UpgradeController::CanCarryOut(UpgradePaths path) {
  EnsureStarted();
  const PachinkoUpgrade* record = Find(path);
  return !record || Unavailable(path, *record).empty();
}

// What keeps this purchase from being carried out in full; empty when nothing does.
std::string UpgradeController::Unavailable(UpgradePaths path, const PachinkoUpgrade& record) const {
  if (!_noTemplateActionManager) return "there is no NoTemplateActionManager to spend from";
  if (path == UpgradePaths::Ball && !_boardBallController)
    return "there is no BoardBallController beside it to add the ball to";
  if (LevelOf(record) == std::numeric_limits<int>::max()) return "the level is at its largest";
  // The supply's total is checked here too: once spent, the price would buy no ball.
  if (path == UpgradePaths::Ball && _boardBallController->totalBallCount() == std::numeric_limits<int>::max())
    return "the ball supply is at its largest";
  return "";
}

void UpgradeController::Register(engine::ComponentRegistry& registry) {
  registry.Register<UpgradeController>("UpgradeController")
      .Field("pachinkoUpgrades", &UpgradeController::pachinkoUpgrades)
      .Operation("UpdateAllCostsOnStart", &UpgradeController::UpdateAllCostsOnStart)
      // Listener lists pass ints, not enums: the path's number (Board 0, Ball 1, Income 2).
      .Operation("UpgradeGivenValue", [](UpgradeController& controller, int path) {
        if (path < 0 || path > static_cast<int>(UpgradePaths::Income)) {
          engine::Log::Error("UpgradeController.UpgradeGivenValue: " + std::to_string(path) +
                             " is not an upgrade path (Board 0, Ball 1, Income 2)");
          return;
        }
        controller.UpgradeGivenValue(static_cast<UpgradePaths>(path));
      });
}
