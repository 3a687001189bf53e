#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A rig's aim stage: the camera aims at its look-at target plus this offset (world axes).
// Without a look-at target the rig keeps its own object's rotation.
struct AimStage {
  Vector3 aimOffset{0, 0, 0};
};

}  // namespace engine
