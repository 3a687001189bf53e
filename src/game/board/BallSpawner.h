#pragma once

#include <vector>

#include "game/bonus/BonusTypes.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}
class BoardBallController;

// Makes balls and bonus balls at the drop point, and paces the bursts of a tap and the showers
// of a bonus-ball trigger. Balls belong to the engine's object pool: the spawner takes them from
// it and never destroys one. Sits on the board controller beside the supply it draws from.
class BallSpawner : public engine::Component {
 public:
  // Starts one burst: ceiling(supply size / 10) balls, 0.1 s apart, each step checking afresh
  // whether free balls run or the supply still has a ball.
  void SpawnBall();
  // One normal ball from the supply, at the drop point.
  void CreateBall();
  // One bonus ball, up to a unit to either side of the drop point, in a colour from `colors`;
  // it costs the supply nothing.
  void CreateBonusBall();
  // Starts one shower of bonus balls, one per frame (the hub's BonusBallTriggered).
  void SpawnBonusBalls();
  // Points the drop point at the first active BallDropPosition on or under the board controller.
  void UpdateSpawnPos();
  // The hub's BonusStarted and BonusEnded: free balls run from a FreeBalls start to any end.
  void StartBonusCheck(BonusTypes type);
  void BonusEnded();

  engine::GameObject* SpawnPosition() const { return spawnPos.Get(); }

  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine BallBurst();
  engine::Routine BonusBallShower();
  // Spawns from `source` at `position` and makes the ball fall: a dynamic body and an enabled
  // circle collider (a ball back from a return route has neither). Null when it cannot spawn.
  engine::GameObject* SpawnFalling(const engine::TemplateRef& source, const char* fieldName,
                                   engine::Vector3 position);
  // The drop point's world position; the spawner's own when no drop point is set.
  engine::Vector3 DropPoint() const;
  void TintBonusBall(engine::GameObject& ball);

  engine::TemplateRef ballObj;
  engine::TemplateRef bonusBallObj;
  engine::Ref<engine::GameObject> spawnPos;  // the drop point's object; its transform is used
  engine::Ref<BoardBallController> _boardBallController;
  std::vector<engine::Color> colors;
  bool isFreeBalls = false;
};
