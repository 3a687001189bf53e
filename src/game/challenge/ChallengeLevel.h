#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// The rules of one challenge level, on the root of its template beside the level marker: how
// many balls the player gets and how much money the catchers must pay for a win.
class ChallengeLevel : public engine::Component {
 public:
  int balls = 5;
  int moneyGoal = 10;

  static void Register(engine::ComponentRegistry& registry);
};
