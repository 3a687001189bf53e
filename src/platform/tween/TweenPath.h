#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/tween/TweenRoute.h"

namespace engine {

// Who reads a route: each keeps its own place on it (see TweenPath).
enum class PathReader : unsigned char { Follower, LookAhead, Count };

// The route a path tween follows and the tween's places on it. The route is either the
// tween's own (Build, into storage kept across reuses) or one shared with other tweens (Share:
// built once by whoever launches many followers along the same points, held here by a
// reference count, never changed by the tween).
//
// Look-ups start from where the same reader's last one ended, so a follower moving on costs a
// step or two rather than a search. A path tween reads its route twice a frame, at the
// follower and ahead of it (to face where it goes): each reader keeps its own place, so the
// two never undo each other's. The answer never depends on the reader or on earlier look-ups.
//
// A TweenPath lives in a pooled tween record: Build reuses the capacity of its lists, so
// rebuilding a route no longer than an earlier one allocates nothing, and sharing a route
// allocates nothing at all.
class TweenPath {
 public:
  static constexpr int kSamplesPerSegment = TweenRoute::kSamplesPerSegment;

  void Build(std::span<const Vector3> points, PathShape shape);
  // Follows `route` (not null) from now on, until the next Build, Share or Clear.
  void Share(std::shared_ptr<const TweenRoute> route);
  // Moves every sample by `offset` (for routes given relative to the follower's start). A
  // shared route is copied into the tween's own storage first: the others keep theirs.
  void Offset(Vector3 offset);
  void Clear();

  // The point at a fraction of the length (clamped to [0, 1]). 0 is the first point and 1 the
  // last, exactly.
  Vector3 PointAt(float fraction, PathReader reader = PathReader::Follower) const {
    return Route().PointAt(fraction, cursors_[static_cast<std::size_t>(reader)]);
  }
  float Length() const { return Route().Length(); }
  // Samples the follower passes through, in order (the points themselves for a linear route).
  const std::vector<Vector3>& Samples() const { return Route().Samples(); }
  bool Empty() const { return Route().Empty(); }
  // The route shared with other tweens, or null when the tween follows its own.
  const TweenRoute* SharedRoute() const { return shared_.get(); }
  // Asks for the memory the reader's next look-up reads (where its last one ended), ahead of it.
  void Prefetch(PathReader reader) const { Route().Prefetch(cursors_[static_cast<std::size_t>(reader)]); }
  // Whether the own route holds storage from an earlier one (kept across Clear).
  bool HasStorage() const { return own_.HasStorage(); }

 private:
  const TweenRoute& Route() const { return shared_ ? *shared_ : own_; }

  TweenRoute own_;
  std::shared_ptr<const TweenRoute> shared_;
  // Where each reader's last look-up ended; hints only.
  mutable std::array<std::size_t, static_cast<std::size_t>(PathReader::Count)> cursors_{};
};

}  // namespace engine
