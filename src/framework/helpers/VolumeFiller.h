#pragma once

#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace Core::HelperComponents {

// Packs boxes into a volume at random: each request tries up to trialCount random centres inside
// the volume and takes the first at which the box lies wholly inside and touches no box placed
// before (touching counts as overlapping).
class VolumeFiller {
 public:
  VolumeFiller(const engine::Bounds& encapsulator, int trialCount) : _encapsualtor(encapsulator), _trialCount(trialCount) {}

  // True, with `position` the centre found (and the box recorded as placed); false, with
  // `position` zero and an error logged, when the trials ran out.
  bool FindPositionToBounds(const engine::Bounds& targetBounds, engine::Vector3& position);
  // Both corners of `encapsulated` lie in `encapsulator`.
  static bool BoundsIsEncapsulated(const engine::Bounds& encapsulator, const engine::Bounds& encapsulated);

  const std::vector<engine::Bounds>& FilledBounds() const { return _filledBounds; }

 private:
  bool OverlapsPlaced(const engine::Bounds& candidate) const;

  const engine::Bounds _encapsualtor;
  std::vector<engine::Bounds> _filledBounds;
  const int _trialCount;
};

}  // namespace Core::HelperComponents
