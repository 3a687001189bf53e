/*
 * Takes balls that enter the trigger out of play. A bonus ball is despawned at once, while a
 * normal ball is taken out of the physics, moved along the waypoints by a tween, then despawned
 * and reported to the supply. The waypoints and the supply are looked up once, before the first
 * frame, and serve every later trip.
 */
#include "game/board/BallRoute.h"

#include "game/board/BoardBallController.h"
#include "game/board/PathWaypoints.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/registry/ComponentRegistry.h"

void BallRoute::OnBeforeFirstFrame() {
  waypoints = TakeWaypoints(path, *this, "BallRoute");
  _boardBallController = gameObject().GetComponentInParent<BoardBallController>();
  if (!_boardBallController)
    engine::Log::Warning("BallRoute on '" + gameObject().Name() +
                         "' found no BoardBallController on itself or above; returned balls will not rejoin the supply");
}

void BallRoute::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& entering = other.gameObject();
  if (entering.CompareTag("Ball")) {
    SendAlongRoute(other);
  } else if (entering.CompareTag("BonusBall")) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    engine::Engine::Current()->pool().Despawn(body ? body->gameObject() : entering);
  }
}

void BallRoute::SendAlongRoute(engine::Collider2D& ballCollider) {
  engine::Rigidbody2D* body = ballCollider.AttachedRigidbody();
  // A kinematic body ignores gravity and forces, so the tween alone moves the ball. BallSpawner's
  // SpawnFalling undoes this and enables the circle collider again when the ball is next used.
  if (body) body->SetKinematic(true);
  ballCollider.SetEnabled(false);
  engine::GameObject& ball = body ? body->gameObject() : ballCollider.gameObject();

  travel_.clear();
  // Starting from the ball's own position avoids a jump to the first waypoint: two waypoints give
  // a path of three points.
  travel_.push_back(ball.transform().Position());
  travel_.insert(travel_.end(), waypoints.begin(), waypoints.end());
  engine::Engine::Current()
      ->tweens()
      .AlongPath(ball.transform(), travel_, moveTime, engine::PathShape::Linear)
      .WhenDone([route = engine::Ref<BallRoute>(this), supply = _boardBallController,
                 travelling = engine::Ref<engine::GameObject>(&ball)] {
        // A ball destroyed on the way is neither despawned nor counted back into the supply.
        if (!travelling) return;
        if (route) route->DestroyColAndAddBall(travelling.Get());
        else ReturnBall(*travelling, supply.Get());
      });
}

void BallRoute::DestroyColAndAddBall(engine::GameObject* obj) {
  if (!obj) {
    engine::Log::Warning("BallRoute on '" + gameObject().Name() + "': DestroyColAndAddBall was given no ball");
    return;
  }
  ReturnBall(*obj, _boardBallController.Get());
}

// Static, with the supply passed in, so that the tween's callback can finish a trip after the
// route itself is gone.
void BallRoute::ReturnBall(engine::GameObject& ball, BoardBallController* supply) {
  engine::Engine::Current()->pool().Despawn(ball);
  if (supply) supply->BallRegained();
}

void BallRoute::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallRoute>("BallRoute")
      .Field("path", &BallRoute::path)
      .Field("moveTime", &BallRoute::moveTime).Range(0.01, 600)
      .Operation("DestroyColAndAddBall", &BallRoute::DestroyColAndAddBall);
}
