#include "game/GameRegistration.h"
#include "game/board/BallMultiplier.h"
#include "game/board/BallRoute.h"
#include "game/board/BoardLevelController.h"
#include "game/board/CameraPositionSetter.h"
#include "game/board/MoneyRouter.h"
#include "game/board/ReruzuBoard.h"

// Routes, gates, money routes and the board switching. Each type registers its own fields,
// since they are private to it.
void RegisterRoutesAndBoardsComponents(engine::ComponentRegistry& registry) {
  BallRoute::Register(registry);
  BallMultiplier::Register(registry);
  MoneyRouter::Register(registry);
  ReruzuBoard::Register(registry);
  BoardLevelController::Register(registry);
  CameraPositionSetter::Register(registry);
}
