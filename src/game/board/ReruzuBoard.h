#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Added to each board when it is put in place; retires it when the next board replaces it:
// its colliders go off at once (balls fall through it), it shrinks to nothing over scaleTime
// seconds and then destroys its own scene object with everything on and under it.
class ReruzuBoard : public engine::Component {
 public:
  void Die();

  static void Register(engine::ComponentRegistry& registry);

 private:
  void DisableColliders();

  float scaleTime = 0.5f;
  bool dying_ = false;  // Die runs once: a second call would start a second shrink
};
