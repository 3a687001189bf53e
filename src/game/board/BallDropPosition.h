#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

// The drop point of a board: it sweeps from side to side around where it stood at start, and
// punches `objectToPunch` when a ball leaves the supply. Lives and dies with its board.
class BallDropPosition : public engine::Component {
 public:
  // The hub's OnBallDropped; the count is not used. A punch under way is left to finish.
  void PunchIt(int ballCount);

  bool IsPunching() const { return isPunching; }
  // The sweep: its centre (once taken) and how far it reaches to either side.
  engine::Vector3 SweepCentre() const { return startpos; }
  float MovementRange() const { return movementRange; }
  // Takes the sweep's centre (where it stands now) unless it has been taken, and moves onto the
  // sweep at once. The spawner calls it when the board is put in place, so that a ball dropped
  // before the board's first frame leaves from the sweep too: from the centre it would land dead
  // on the top pin below and stay balanced there.
  void JoinSweep();

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void TakeStartpos();
  void FollowSweep();

  float movementRange = 1;  // world units either side of the start
  float speed = 1;          // radians per second
  engine::Vector3 startpos;
  bool startposTaken_ = false;
  engine::Ref<engine::GameObject> objectToPunch;  // its local scale punches; optional
  bool isPunching = false;
};
