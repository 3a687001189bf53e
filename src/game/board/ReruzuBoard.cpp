/*
 * Retires a board in a fixed order: colliders off, shrink to zero scale, then destruction when the
 * tween ends.
 */
#include "game/board/ReruzuBoard.h"

#include "platform/core/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/registry/ComponentRegistry.h"

void ReruzuBoard::Die() {
  if (dying_) return;
  dying_ = true;
  // Done before the shrink starts, so that no ball bounces off a board that is on its way out.
  DisableColliders();
  engine::Engine::Current()
      ->tweens()
      .LocalScaleTo(transform(), engine::Vector3::Zero(), scaleTime)
      .WhenDone([board = engine::Ref<engine::GameObject>(&gameObject())] {
        // The Ref is null if something else destroyed the board during the shrink.
        if (board) engine::Destroy(board.Get());
      });
}

void ReruzuBoard::DisableColliders() {
  for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>())
    if (collider->Enabled()) collider->SetEnabled(false);
}

void ReruzuBoard::Register(engine::ComponentRegistry& registry) {
  registry.Register<ReruzuBoard>("ReruzuBoard").Field("scaleTime", &ReruzuBoard::scaleTime).Range(0, 60).Operation("Die", &ReruzuBoard::Die);
}
