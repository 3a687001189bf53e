#pragma once

#include <string>
#include <vector>

#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/RoutesAndBoardsWorld.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/GameObject.h"

namespace routes_test {

// The main scene's board side, built from templates the way it is authored: the hub, the board
// controller (supply, spawner, upgrades, board switcher, catcher tinting) with `boardCount`
// boards "Board1".."BoardN", and a camera rig whose camera starts at z = -5 and has z positions
// -10, -12, -14... per level. Each board is authored at (5, 5) (the switcher puts it at the
// controller's origin) and holds a drop point, a pin and two catchers ("Catcher", tinted from
// red on the left to blue on the right).
//
// Every hub action a purchase or a board change raises is written to `events` as
// "Name(value)@frame"; declared first, so it outlives the world.
struct BoardLevelBench {
  static constexpr const char* kDefaultUpgrades =
      R"([{"path": "Board", "startingValue": 10, "multiplier": 1.5},
          {"path": "Ball", "startingValue": 5, "multiplier": 2},
          {"path": "Income", "startingValue": 10, "multiplier": 1.5}])";

  explicit BoardLevelBench(int boardCount, const std::string& pachinkoUpgrades = kDefaultUpgrades);

  NoTemplateActionManager& hub() const { return *hubObject->GetComponent<NoTemplateActionManager>(); }
  UpgradeController& upgrades() const { return *controller->GetComponent<UpgradeController>(); }
  BoardLevelController& boards() const { return *controller->GetComponent<BoardLevelController>(); }
  engine::GameObject& camera() const { return cameraRig->transform().Child(0).gameObject(); }
  // The board on show (fails the test when there is none).
  engine::GameObject& board() const;
  void Note(const std::string& what);

  std::vector<std::string> events;
  GameAssetWorld w;
  engine::GameObject* hubObject = nullptr;
  engine::GameObject* controller = nullptr;
  engine::GameObject* cameraRig = nullptr;
};

}  // namespace routes_test
