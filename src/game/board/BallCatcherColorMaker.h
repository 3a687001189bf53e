#pragma once

#include "platform/core/Component.h"
#include "platform/render/Gradient.h"

namespace engine {
class ComponentRegistry;
}

// Tints the catchers of the board on show along a gradient, left to right. Sits on the board
// controller; the board switcher calls it once a board is in place.
class BallCatcherColorMaker : public engine::Component {
 public:
  void SetColors();

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Gradient gradient;
};
