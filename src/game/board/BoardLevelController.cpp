/*
 * Swaps the board on show for the one that matches the stored Board level. An update first chooses
 * and checks the template, then retires the old board, places the new one, refreshes the
 * components that depend on it, and announces the change last. StartUp runs the first update after
 * taking the upgrade controller and the hub, and later updates come through the same public
 * method. Levels count from 1 while the list of boards counts from 0.
 */
#include "game/board/BoardLevelController.h"

#include <string>

#include "game/board/BallCatcherColorMaker.h"
#include "game/board/BallSpawner.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/ReruzuBoard.h"
#include "game/economy/UpgradeController.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

using DefaultNamespace::UpgradePaths;

void BoardLevelController::OnBeforeFirstFrame() { StartRoutine(StartUp()); }

// Waits for the end of the first frame, so that every listener of BoardUpdated (the camera,
// the bonus point) has subscribed before the first board is announced.
engine::Routine BoardLevelController::StartUp() {
  upgradeController = GetComponent<UpgradeController>();
  if (!upgradeController)
    engine::Log::Warning("BoardLevelController on '" + gameObject().Name() +
                         "' has no UpgradeController beside it to read the Board level from");
  _actionManager = NoTemplateActionManager::Instance();
  co_await engine::EndOfFrame{};
  UpdateReruzuBoardLevel();
}

int BoardLevelController::StoredBoardLevel() const {
  // A purchase may come before the start-up routine has taken the controller.
  const UpgradeController* upgrades = upgradeController ? upgradeController.Get() : GetComponent<UpgradeController>();
  return upgrades ? upgrades->ReturnUpgradeLevel(UpgradePaths::Board) : 0;
}

bool BoardLevelController::ReturnIfAvailableBoardExist() const {
  // With five boards, level 4 still has a board ahead of it and level 5 has none.
  return StoredBoardLevel() < static_cast<int>(reruzuBoards.size());
}

int BoardLevelController::PlayableLevel(int stored) const {
  const int count = static_cast<int>(reruzuBoards.size());
  // Relies on a list that is not empty, which the caller has already checked. With five boards, a
  // stored 0 becomes 1, a stored 7 becomes 5 and 3 stays 3.
  const int playable = stored < 1 ? 1 : (stored > count ? count : stored);
  if (playable != stored)
    engine::Log::Warning("BoardLevelController on '" + gameObject().Name() + "': stored Board level " +
                         std::to_string(stored) + " is outside 1.." + std::to_string(count) + "; showing board " +
                         std::to_string(playable));
  return playable;
}

void BoardLevelController::UpdateReruzuBoardLevel() {
  const std::string where = "BoardLevelController on '" + gameObject().Name() + "'";
  if (reruzuBoards.empty()) {
    engine::Log::Error(where + " has no boards in reruzuBoards; no board is placed");
    return;
  }
  const int level = PlayableLevel(StoredBoardLevel());
  const engine::TemplateRef& board = reruzuBoards[static_cast<std::size_t>(level - 1)];
  // Checked before the old board is retired, since otherwise an empty entry would leave the player
  // with no board at all.
  if (!board) {
    engine::Log::Error(where + ": reruzuBoards entry " + std::to_string(level - 1) +
                       " (board level " + std::to_string(level) + ") is empty; the board on show stays");
    return;
  }
  // These four steps depend on their order. The refresh searches for the new board's drop point,
  // so the board must be in place by then, and listeners are told last so that they find the
  // spawner already pointing at it.
  RetireCurrentBoard();
  PlaceBoard(*board);
  RefreshBoardControllerParts();
  Announce(level);
}

void BoardLevelController::RetireCurrentBoard() {
  engine::GameObject* outgoing = currentlyActiveBoard.Get();
  // Nothing is on show at the first update, so there is nothing to retire.
  if (!outgoing) return;
  auto* retiring = outgoing->GetComponent<ReruzuBoard>();
  if (!retiring) retiring = outgoing->AddComponent<ReruzuBoard>();  // someone removed ours
  retiring->Die();
  // A root from now on, where it stands, so that searches below the board controller (the drop
  // point, the catchers) find only the incoming board.
  outgoing->transform().SetParent(nullptr, true);
  currentlyActiveBoard = nullptr;
}

void BoardLevelController::PlaceBoard(const engine::Template& board) {
  engine::GameObject& placed = board.Instantiate(gameObject());
  placed.transform().SetLocalPosition(engine::Vector3::Zero());
  currentlyActiveBoard = &placed;
  // Attached on placing, so that RetireCurrentBoard finds it when this board's turn to leave
  // comes.
  placed.AddComponent<ReruzuBoard>();
  // Activated once the position is set, and before the refresh, because UpdateSpawnPos accepts
  // only an active BallDropPosition.
  placed.SetActive(true);
}

void BoardLevelController::RefreshBoardControllerParts() {
  if (auto* spawner = GetComponent<BallSpawner>()) spawner->UpdateSpawnPos();
  if (auto* colors = GetComponent<BallCatcherColorMaker>()) colors->SetColors();
}

void BoardLevelController::Announce(int level) {
  // Without a hub the board is still placed, just not announced.
  if (!_actionManager) return;
  _actionManager->BoardUpdated.Raise();
  // The level here is the one brought into range, so with five boards a stored 5 and a stored 7
  // both raise this. It is raised on each placing of the last board, including the one at start.
  if (level == static_cast<int>(reruzuBoards.size())) _actionManager->MaxBoardReached.Raise();
}

void BoardLevelController::Register(engine::ComponentRegistry& registry) {
  registry.Register<BoardLevelController>("BoardLevelController")
      .Field("reruzuBoards", &BoardLevelController::reruzuBoards)
      .Operation("UpdateReruzuBoardLevel", &BoardLevelController::UpdateReruzuBoardLevel);
}
