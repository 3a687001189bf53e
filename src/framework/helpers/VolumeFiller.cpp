/*
 * Places boxes at random in one fixed volume by trial and rejection. Accepted boxes pile up in
 * _filledBounds and every later call is tested against them, so earlier placements limit later
 * ones.
 */
#include "framework/helpers/VolumeFiller.h"

#include "framework/helpers/Utils.h"
#include "platform/log/Log.h"

namespace Core::HelperComponents {

bool VolumeFiller::FindPositionToBounds(const engine::Bounds& targetBounds, engine::Vector3& position) {
  position = engine::Vector3{};
  for (int trial = 0; trial < _trialCount; ++trial) {
    engine::Bounds candidate = targetBounds;
    // Only the centre is sure to be inside; a box near a wall can still stick out, hence the
    // containment test.
    candidate.center = Utils::RandomPointInBounds(_encapsualtor);
    if (!BoundsIsEncapsulated(_encapsualtor, candidate)) continue;
    if (OverlapsPlaced(candidate)) continue;
    position = candidate.center;
    _filledBounds.push_back(candidate);
    return true;
  }
  engine::Log::Error("Couldnt generate position in scope of trials");
  return false;
}

bool VolumeFiller::OverlapsPlaced(const engine::Bounds& candidate) const {
  for (const engine::Bounds& placed : _filledBounds)
    if (placed.Intersects(candidate)) return true;
  return false;
}

bool VolumeFiller::BoundsIsEncapsulated(const engine::Bounds& encapsulator, const engine::Bounds& encapsulated) {
  // Min and Max suffice because both boxes are axis-aligned.
  return encapsulator.Contains(encapsulated.Min()) && encapsulator.Contains(encapsulated.Max());
}

}  // namespace Core::HelperComponents
