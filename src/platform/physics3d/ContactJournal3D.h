#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

class Collider3D;

// One begin or end of touching between two 3D colliders, as found after a sub-step. `first` is
// the collider created earlier; the normal points from first towards second and the relative
// velocity is second's minus first's.
struct ContactRecord3D {
  bool entry = true;
  bool trigger = false;
  Ref<Collider3D> first, second;
  Vector3 point;
  Vector3 normal;
  Vector3 relativeVelocity;
  float separation = 0;
};

// Turns the sets of touching collider pairs found after each sub-step into entries and exits.
// The world scans Bullet's contact manifolds after every sub-step (Touch for each contact point,
// between BeginScan and EndScan); a pair that touches now and did not before is an entry, one
// that touched before and does not now is an exit. The vectors keep their capacity, so a warm
// world records without allocating.
class ContactJournal3D {
 public:
  void BeginScan() { now_.clear(); }
  // A contact point between `a` and `b`: `normal` points from a towards b, `relativeVelocity` is
  // b's minus a's.
  void Touch(Collider3D& a, Collider3D& b, Vector3 point, Vector3 normal, float separation,
             Vector3 relativeVelocity, bool trigger);
  void EndScan();
  // A collider that leaves the world takes its pairs with it (no exit is reported for them).
  void Forget(const Collider3D& collider);

  std::vector<ContactRecord3D>& Records() { return records_; }
  void ClearRecords() { records_.clear(); }
  std::size_t TouchingCount() const { return touching_.size(); }

 private:
  struct Pair {
    std::uint64_t firstOrder, secondOrder;
    Collider3D* first;
    Collider3D* second;
    Vector3 point, normal, relativeVelocity;
    float separation;
    bool trigger;
    bool operator<(const Pair& o) const {
      return firstOrder != o.firstOrder ? firstOrder < o.firstOrder : secondOrder < o.secondOrder;
    }
    bool SamePair(const Pair& o) const { return firstOrder == o.firstOrder && secondOrder == o.secondOrder; }
  };
  void Append(const Pair& pair, bool entry);

  std::vector<Pair> now_;
  std::vector<Pair> touching_;
  std::vector<ContactRecord3D> records_;
};

}  // namespace engine
