#pragma once

#include <vector>

#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class ComponentRegistry;
}
class NoTemplateActionManager;
class UpgradeController;

// Puts the board of the stored Board level in place at start and after each Board upgrade;
// the outgoing board shrinks away (ReruzuBoard) and destroys itself. Sits on the board
// controller: the board on show is its child, the outgoing one a root until it is gone.
class BoardLevelController : public engine::Component {
 public:
  // Replaces the board on show with the board of the current Board level.
  void UpdateReruzuBoardLevel();
  // True while a further board exists (the Board level is below the number of boards).
  bool ReturnIfAvailableBoardExist() const;

  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);

  engine::GameObject* CurrentlyActiveBoard() const { return currentlyActiveBoard.Get(); }
  std::size_t BoardCount() const { return reruzuBoards.size(); }

 private:
  engine::Routine StartUp();
  // The stored Board level; 0 when there is no UpgradeController to ask.
  int StoredBoardLevel() const;
  // The level brought into 1..BoardCount(), with a warning naming a stored level outside it.
  int PlayableLevel(int stored) const;
  void RetireCurrentBoard();
  void PlaceBoard(const engine::Template& board);
  void RefreshBoardControllerParts();
  void Announce(int level);

  std::vector<engine::TemplateRef> reruzuBoards;
  engine::Ref<engine::GameObject> currentlyActiveBoard;
  engine::Ref<UpgradeController> upgradeController;
  engine::Ref<NoTemplateActionManager> _actionManager;
};
