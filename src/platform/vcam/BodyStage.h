#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A rig's body stage: where the rig keeps the camera, as an offset (world axes) from its follow
// target. Without a follow target the rig stays where its own object is.
struct BodyStage {
  Vector3 followOffset{0, 0, -10};
};

}  // namespace engine
