#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class PathShape : unsigned char {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point
};

// Where a route's follower is at one moment, and which way it faces: `rotation` (of unit
// length, as Quaternion::Normalized gives it) when `turned`, else the follower keeps its own.
struct RoutePose {
  Vector3 position;
  Quaternion rotation;
  bool turned = false;
};

// The samples of a route through world points and their distances from its start: PointAt(f)
// is the point a fraction f of the route's length from its start. A linear route is its points
// joined by straight segments; a Catmull-Rom route is sampled at kSamplesPerSegment points per
// segment (the control points among them) and the samples joined by straight segments. The
// ends of a Catmull-Rom route use mirrored neighbours, so the curve leaves its first point
// heading for the second and arrives at the last from the one before.
//
// A route can be built once and shared by every tween that follows it (TweenRunner::AlongRoute):
// the readers' places on it (the cursors) belong to the readers, not to the route.
//
// A shared route also keeps the poses its followers were given, by frame of flight: followers
// started alike and stepped by the same deltas ask for the same fractions frame by frame, and
// the second one on gets the pose from the memo instead of working out the curve and the
// rotation again. A pose is a pure function of the fractions asked for, so the memo never
// changes an answer; a frame whose fractions differ from the kept ones is worked out and kept
// in their place.
class TweenRoute {
 public:
  static constexpr int kSamplesPerSegment = 10;
  // Frames of flight the memo keeps (about 17 s at 60 frames a second); later frames are worked
  // out every time.
  static constexpr std::size_t kMostPoses = 1024;

  void Build(std::span<const Vector3> points, PathShape shape);
  // Moves every sample by `offset` (for routes given relative to the follower's start).
  void Offset(Vector3 offset);
  // Copies another route's samples into this one's storage (no memo).
  void CopyFrom(const TweenRoute& other);
  void Clear();

  // The point at a fraction of the length (clamped to [0, 1]). 0 is the first point and 1 the
  // last, exactly. `cursor` is the reader's place: where its last look-up ended, a hint only.
  Vector3 PointAt(float fraction, std::size_t& cursor) const;
  float Length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
  const std::vector<Vector3>& Samples() const { return samples_; }
  bool Empty() const { return samples_.empty(); }
  bool HasStorage() const { return samples_.capacity() > 0; }
  void Prefetch(std::size_t cursor) const {
    if (cursor >= lengths_.size()) return;
    __builtin_prefetch(lengths_.data() + cursor);
    __builtin_prefetch(samples_.data() + cursor);
  }

  // The pose kept for frame `frame` of a flight if it was given for the same fractions (the
  // follower's, whether it faces ahead, and the look-ahead's), else null. The pose stays valid
  // until the next KeepPose, Build, Offset, CopyFrom or Clear.
  const RoutePose* FindPose(std::uint32_t frame, float fraction, bool facing, float ahead) const {
    if (frame >= poses_.size()) return nullptr;
    const KeptPose& kept = poses_[frame];
    // Compared as values: a NaN fraction never matches, and is worked out every time.
    if (!(kept.fraction == fraction && kept.facing == facing && kept.ahead == ahead)) return nullptr;
    return &kept.pose;
  }
  void KeepPose(std::uint32_t frame, float fraction, bool facing, float ahead, const RoutePose& pose) const;

 private:
  struct KeptPose {
    float fraction;
    float ahead;
    bool facing;
    RoutePose pose;
  };

  void AddCatmullRomSegment(Vector3 before, Vector3 from, Vector3 to, Vector3 after);
  void MeasureLengths();
  // The index of the first sample whose length from the start is more than `distance`.
  std::size_t SegmentEndAt(float distance, std::size_t& cursor) const;

  std::vector<Vector3> samples_;
  std::vector<float> lengths_;  // route length from the start to each sample
  // Poses by frame of flight; a cache that never changes an answer, hence mutable on a route
  // shared as const.
  mutable std::vector<KeptPose> poses_;
};

}  // namespace engine
