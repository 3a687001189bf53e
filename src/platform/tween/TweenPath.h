#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

enum class PathShape : unsigned char {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point
};

// A route through world points that a tween follows at constant speed: PointAt(f) is the point
// a fraction f of the route's length from its start. A linear route is its points joined by
// straight segments; a Catmull-Rom route is sampled at kSamplesPerSegment points per segment
// (the control points among them) and the samples joined by straight segments. The ends of a
// Catmull-Rom route use mirrored neighbours, so the curve leaves its first point heading for
// the second and arrives at the last from the one before.
//
// Look-ups start from where the same reader's last one ended, so a follower moving on costs a
// step or two rather than a search. A path tween reads its route twice a frame, at the
// follower and ahead of it (to face where it goes): each reader keeps its own place, so the
// two never undo each other's. The answer never depends on the reader or on earlier look-ups.
//
// A TweenPath lives in a pooled tween record: Build reuses the capacity of its lists, so
// rebuilding a route no longer than an earlier one allocates nothing.
// Who reads a route: each keeps its own place on it (see TweenPath).
enum class PathReader : unsigned char { Follower, LookAhead, Count };

class TweenPath {
 public:
  static constexpr int kSamplesPerSegment = 10;

  void Build(std::span<const Vector3> points, PathShape shape);
  // Moves every sample by `offset` (for routes given relative to the follower's start).
  void Offset(Vector3 offset);
  void Clear();

  // The point at a fraction of the length (clamped to [0, 1]). 0 is the first point and 1 the
  // last, exactly.
  Vector3 PointAt(float fraction, PathReader reader = PathReader::Follower) const;
  float Length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
  // Samples the follower passes through, in order (the points themselves for a linear route).
  const std::vector<Vector3>& Samples() const { return samples_; }
  bool Empty() const { return samples_.empty(); }
  // Asks for the memory the reader's next look-up reads (where its last one ended), ahead of it.
  void Prefetch(PathReader reader) const {
    const std::size_t at = cursors_[static_cast<std::size_t>(reader)];
    if (at >= lengths_.size()) return;
    __builtin_prefetch(lengths_.data() + at);
    __builtin_prefetch(samples_.data() + at);
  }
  // Whether the lists hold storage from an earlier route (kept across Clear).
  bool HasStorage() const { return samples_.capacity() > 0; }

 private:
  void AddCatmullRomSegment(Vector3 before, Vector3 from, Vector3 to, Vector3 after);
  void MeasureLengths();
  // The index of the first sample whose length from the start is more than `distance`.
  std::size_t SegmentEndAt(float distance, PathReader reader) const;

  std::vector<Vector3> samples_;
  std::vector<float> lengths_;  // route length from the start to each sample
  // Where each reader's last look-up ended; hints only.
  mutable std::array<std::size_t, static_cast<std::size_t>(PathReader::Count)> cursors_{};
};

}  // namespace engine
