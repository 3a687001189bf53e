#pragma once

#include "game/bonus/BonusTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

// One bonus marker of a catcher: the object shown (a sign above the catcher) while the catcher
// carries a bonus of this kind. Several entries may share a kind. The catcher owns the list;
// the marker objects belong to the board.
struct ObjectAndBonusType {
  BonusTypes type = BonusTypes::DoublePoint;
  engine::Ref<engine::GameObject> obj;

  // A plain record whose marker points into the board it is authored in (a scene record).
  static void Register(engine::ComponentRegistry& registry);
};
