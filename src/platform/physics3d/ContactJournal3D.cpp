/*
 * Compares the pairs that touch after this sub-step with those of the scan before and records what
 * began and what ended. Touch collects points in now_; EndScan sorts them, keeps one per pair,
 * merges them against touching_ and swaps the lists, so BeginScan must empty now_ before the next
 * scan.
 */
#include "platform/physics3d/ContactJournal3D.h"

#include <algorithm>
#include <utility>

#include "platform/physics3d/Collider3D.h"

namespace engine {

void ContactJournal3D::Touch(Collider3D& a, Collider3D& b, Vector3 point, Vector3 normal, float separation,
                             Vector3 relativeVelocity, bool trigger) {
  const bool inOrder = a.CreationIndex() < b.CreationIndex();
  Collider3D& first = inOrder ? a : b;
  Collider3D& second = inOrder ? b : a;
  const float flip = inOrder ? 1.f : -1.f;
  // Swapping the colliders reverses both vectors: a normal (0, 1, 0) from a to b is stored as (0,
  // -1, 0) if b was created first.
  now_.push_back({first.CreationIndex(), second.CreationIndex(), &first, &second, point, normal * flip,
                  relativeVelocity * flip, separation, trigger});
}

void ContactJournal3D::EndScan() {
  // Several points (and manifolds) per pair: the deepest point stands for the pair.
  std::sort(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) {
    return x < y || (x.SamePair(y) && x.separation < y.separation);
  });
  // Keeps the first of each run, which the sort made the deepest: of separations -0.1 and -0.3,
  // -0.3 stays.
  now_.erase(std::unique(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) { return x.SamePair(y); }),
             now_.end());
  // Both lists are sorted: one merge finds what began and what ended.
  std::size_t i = 0, j = 0;
  while (i < now_.size() || j < touching_.size()) {
    if (j == touching_.size() || (i < now_.size() && now_[i] < touching_[j])) {
      Append(now_[i++], true);
    } else if (i == now_.size() || touching_[j] < now_[i]) {
      // An exit carries the point and velocity from the last scan that saw the pair.
      Append(touching_[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(now_, touching_);
}

void ContactJournal3D::Forget(const Collider3D& collider) {
  std::erase_if(touching_, [&](const Pair& p) { return p.first == &collider || p.second == &collider; });
  std::erase_if(now_, [&](const Pair& p) { return p.first == &collider || p.second == &collider; });
}

void ContactJournal3D::Append(const Pair& pair, bool entry) {
  ContactRecord3D& record = records_.emplace_back();
  record.entry = entry;
  record.trigger = pair.trigger;
  record.first = pair.first;
  record.second = pair.second;
  record.point = pair.point;
  record.normal = pair.normal;
  record.relativeVelocity = pair.relativeVelocity;
  record.separation = pair.separation;
}

}  // namespace engine
