/*
 * Turns a list of path objects into the positions they hold at the moment of the call.
 */
#include "game/board/PathWaypoints.h"

#include <string>

#include "platform/log/Log.h"

std::vector<engine::Vector3> TakeWaypoints(const std::vector<engine::Ref<engine::GameObject>>& path,
                                           const engine::Component& owner, std::string_view ownerType) {
  // Keeps the order of path but closes gaps: if point 1 of 3 is missing, the result holds points 0
  // and 2, so its indexes no longer match those of path.
  std::vector<engine::Vector3> waypoints;
  waypoints.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (const engine::GameObject* point = path[i].Get()) {
      waypoints.push_back(point->transform().Position());
      continue;
    }
    engine::Log::Warning(std::string(ownerType) + " on '" + owner.gameObject().Name() + "': path point " +
                         std::to_string(i) + " is missing; the route goes without it");
  }
  return waypoints;
}
