#pragma once

struct cpSpace;

namespace engine {

class MovingShapeIndex;
class StaticShapeGrid;

// Puts our broadphase into a Chipmunk space through its spatial-index interface: still shapes
// into a StaticShapeGrid, shapes on moving bodies into a MovingShapeIndex that searches only the
// pairs the filters allow. The space owns both from then on (cpSpaceFree frees them); the
// references stay valid as long as the space.
class ChipmunkBroadphase {
 public:
  static ChipmunkBroadphase Install(cpSpace* space);

  StaticShapeGrid& statics() const { return *statics_; }
  MovingShapeIndex& movers() const { return *movers_; }

 private:
  ChipmunkBroadphase(StaticShapeGrid& statics, MovingShapeIndex& movers) : statics_(&statics), movers_(&movers) {}

  StaticShapeGrid* statics_;
  MovingShapeIndex* movers_;
};

}  // namespace engine
