/*
 * Forwards finger taps to the BallSpawner found beside it, from the first frame until it is
 * destroyed.
 */
#include "game/board/PlayerController.h"

#include "game/board/BallSpawner.h"
#include "platform/core/Engine.h"
#include "platform/input/Finger.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

void PlayerController::OnBeforeFirstFrame() {
  _ballSpawner = GetComponent<BallSpawner>();
  if (!_ballSpawner)
    engine::Log::Warning("PlayerController on '" + gameObject().Name() +
                         "' has no BallSpawner beside it: taps drop nothing");
  // Subscribes even without a spawner; SpawnBall then ignores the taps.
  subscribedTo_ = &engine::Engine::Current()->touch();
  subscribedTo_->FingerTap.Add(this, &PlayerController::SpawnBall);
}

void PlayerController::OnDestroy() {
  // The pointer is null if the component is destroyed before its first frame, when there is no
  // subscription to remove.
  if (subscribedTo_) subscribedTo_->FingerTap.Remove(this, &PlayerController::SpawnBall);
  subscribedTo_ = nullptr;
}

void PlayerController::SpawnBall(const engine::Finger& finger) {
  // Checked first, so that pressing a button does not also drop balls on the board.
  if (finger.isOverGui) return;
  if (_ballSpawner) _ballSpawner->SpawnBall();
}

void PlayerController::Register(engine::ComponentRegistry& registry) {
  registry.Register<PlayerController>("PlayerController");
}
