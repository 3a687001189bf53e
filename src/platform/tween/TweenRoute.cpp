#include "platform/tween/TweenRoute.h"

#include <algorithm>

namespace engine {

namespace {

// Uniform Catmull-Rom between p1 and p2 at u in [0, 1].
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
         0.5f;
}

}  // namespace

void TweenRoute::Build(std::span<const Vector3> points, PathShape shape) {
  samples_.clear();
  poses_.clear();
  const bool linear = shape == PathShape::Linear || points.size() < 2;
  // Room for the whole route at once: storage grows at most once for a longer route.
  const std::size_t count = linear ? points.size() : (points.size() - 1) * kSamplesPerSegment + 1;
  samples_.reserve(count);
  lengths_.reserve(count);
  if (linear) {
    samples_.assign(points.begin(), points.end());
  } else {
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
      const Vector3 before = i > 0 ? points[i - 1] : points[0] * 2 - points[1];
      const Vector3 after = i + 1 < last ? points[i + 2] : points[last] * 2 - points[last - 1];
      AddCatmullRomSegment(before, points[i], points[i + 1], after);
    }
    samples_.push_back(points[last]);
  }
  MeasureLengths();
}

void TweenRoute::AddCatmullRomSegment(Vector3 before, Vector3 from, Vector3 to, Vector3 after) {
  samples_.push_back(from);  // the control point itself, not a rounded evaluation of it
  for (int k = 1; k < kSamplesPerSegment; ++k)
    samples_.push_back(
        CatmullRom(before, from, to, after, static_cast<float>(k) / kSamplesPerSegment));
}

void TweenRoute::MeasureLengths() {
  lengths_.clear();
  float total = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    if (i > 0) total += Vector3::Distance(samples_[i - 1], samples_[i]);
    lengths_.push_back(total);
  }
}

void TweenRoute::Offset(Vector3 offset) {
  for (Vector3& sample : samples_) sample += offset;
  poses_.clear();
}

void TweenRoute::CopyFrom(const TweenRoute& other) {
  samples_.assign(other.samples_.begin(), other.samples_.end());
  lengths_.assign(other.lengths_.begin(), other.lengths_.end());
  poses_.clear();
}

void TweenRoute::Clear() {
  samples_.clear();
  lengths_.clear();
  poses_.clear();
}

std::size_t TweenRoute::SegmentEndAt(float distance, std::size_t& cursor) const {
  // A follower moves on by a little each frame: look from where the last call ended, a few
  // samples on, before searching the whole list (which reads memory all over a long route).
  constexpr std::size_t kLookAhead = 4;
  std::size_t index = cursor;
  if (index == 0 || index > lengths_.size() || lengths_[index - 1] > distance) {
    index = static_cast<std::size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin());
  } else {
    const std::size_t stop = std::min(index + kLookAhead, lengths_.size());
    while (index < stop && lengths_[index] <= distance) ++index;
    if (index == stop && index < lengths_.size())
      index = static_cast<std::size_t>(std::upper_bound(lengths_.begin() + static_cast<std::ptrdiff_t>(index),
                                                        lengths_.end(), distance) -
                                       lengths_.begin());
  }
  cursor = index;
  return index;
}

Vector3 TweenRoute::PointAt(float fraction, std::size_t& cursor) const {
  if (samples_.empty()) return {};
  if (!(fraction > 0)) return samples_.front();
  if (fraction >= 1) return samples_.back();
  const float total = Length();
  if (!(total > 0)) return samples_.front();
  const float distance = fraction * total;
  // The first sample past the distance ends the segment it lies on; zero-length segments
  // (repeated points) are never chosen because equal lengths are skipped.
  const std::size_t index = SegmentEndAt(distance, cursor);
  if (index == lengths_.size()) return samples_.back();
  const float start = lengths_[index - 1];
  const float span = lengths_[index] - start;
  const float along = span > 0 ? (distance - start) / span : 1.f;
  return Vector3::Lerp(samples_[index - 1], samples_[index], along);
}

void TweenRoute::KeepPose(std::uint32_t frame, float fraction, bool facing, float ahead, const RoutePose& pose) const {
  if (frame >= kMostPoses || frame > poses_.size()) return;  // kept in order of frames, up to the cap
  const KeptPose kept{fraction, ahead, facing, pose};
  if (frame == poses_.size()) poses_.push_back(kept);
  else poses_[frame] = kept;
}

}  // namespace engine
