#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}
class BoardBallController;

// A return route below the catchers: a trigger area that takes every normal ball ("Ball") out of
// play, carries it along the route's points and hands it back to the pool and the supply at the
// end. Bonus balls ("BonusBall") go straight back to the pool. While it travels, a ball belongs
// to its path tween, not to the route, so a route destroyed with its board still returns the
// balls it sent off.
class BallRoute : public engine::Component {
 public:
  const std::vector<engine::Ref<engine::GameObject>>& ReturnPath() const { return path; }

  // Returns a ball that has finished the route: to the pool, and one ball to the supply (which
  // ignores it when full). Called by the route's own tween.
  void DestroyColAndAddBall(engine::GameObject* obj);

  void OnBeforeFirstFrame() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void SendAlongRoute(engine::Collider2D& ballCollider);
  static void ReturnBall(engine::GameObject& ball, BoardBallController* supply);

  std::vector<engine::Ref<engine::GameObject>> path;
  float moveTime = 2;
  std::vector<engine::Vector3> waypoints;
  engine::Ref<BoardBallController> _boardBallController;
  std::vector<engine::Vector3> travel_;  // the current ball's start plus the waypoints, reused
};
