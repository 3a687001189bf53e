/*
 * Makes the types used in board play known to the component registry, in one pass and in a fixed
 * order. The enum and the record go in before the components, whose own Register functions are
 * then called one after another.
 */
#include "game/GameRegistration.h"
#include "game/board/BallCatcher.h"
#include "game/board/BallCatcherColorMaker.h"
#include "game/board/BallDropPosition.h"
#include "game/board/BallSpawner.h"
#include "game/board/CatchPayoutPopup.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/ObjectAndBonusType.h"
#include "game/board/PinObject.h"
#include "game/board/PinSound.h"
#include "game/board/PlayerController.h"
#include "game/bonus/BonusTypes.h"
#include "platform/registry/ComponentRegistry.h"

// The hub, the ball supply and dropping, the catchers and the pins.
void RegisterBoardPlayComponents(engine::ComponentRegistry& registry) {
  // The enum and the record first: the catcher's fields hold them.
  registry.RegisterEnum<BonusTypes>("BonusTypes",
                                    {{"DoublePoint", BonusTypes::DoublePoint}, {"FreeBalls", BonusTypes::FreeBalls}});
  ObjectAndBonusType::Register(registry);

  // A class such as BallSpawner names its fields and operations in its own Register, so a new
  // field needs no change here, but a new component class needs a line of its own.
  NoTemplateActionManager::Register(registry);
  BoardBallController::Register(registry);
  BallSpawner::Register(registry);
  PlayerController::Register(registry);
  BallDropPosition::Register(registry);
  CatchPayoutPopup::Register(registry);
  BallCatcher::Register(registry);
  PinObject::Register(registry);
  PinSound::Register(registry);
  BallCatcherColorMaker::Register(registry);
}
