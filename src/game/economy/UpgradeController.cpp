#include "game/economy/UpgradeController.h"

#include <string>

#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

using DefaultNamespace::UpgradePaths;

void UpgradeController::OnBeforeFirstFrame() {
  UpdateAllCostsOnStart();
  _noTemplateActionManager = NoTemplateActionManager::Instance();
  _boardBallController = GetComponent<BoardBallController>();
  _boardLevelController = GetComponent<BoardLevelController>();
}

void UpgradeController::UpdateAllCostsOnStart() {
  for (PachinkoUpgrade& record : pachinkoUpgrades) record.cost = record.CostAtLevel(record.level());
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
  return record ? record->level() : 0;
}

void UpgradeController::UpgradeGivenValue(UpgradePaths path) {
  if (path == UpgradePaths::Board &&
      (!_boardLevelController || !_boardLevelController->ReturnIfAvailableBoardExist()))
    return;
  PachinkoUpgrade* record = Find(path);
  if (!record) return;
  if (_noTemplateActionManager) _noTemplateActionManager->SpendMoney(record->cost);
  // The level is saved before the effect runs: the board switcher, the camera and the
  // catchers read the new level back while they react.
  record->setLevel(record->level() + 1);
  switch (path) {
    case UpgradePaths::Ball:
      if (_boardBallController) _boardBallController->UpgradeTotalBallCount();
      break;
    case UpgradePaths::Board:
      _boardLevelController->UpdateReruzuBoardLevel();
      break;
    case UpgradePaths::Income:
      if (_noTemplateActionManager) _noTemplateActionManager->IncomeUpdated.Raise();
      break;
  }
  // The record may have moved if a listener touched the list; look it up again.
  if (PachinkoUpgrade* repriced = Find(path)) repriced->cost = repriced->CostAtLevel(repriced->level());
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
