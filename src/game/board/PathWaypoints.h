#pragma once

#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

// The world positions of a route's authored path points, taken once: routes follow where the
// points stood when the route started, not later moves. A point that is missing (never set, or
// destroyed) is left out with a warning naming `owner` and the point's index.
std::vector<engine::Vector3> TakeWaypoints(const std::vector<engine::Ref<engine::GameObject>>& path,
                                           const engine::Component& owner, std::string_view ownerType);
