#include "game/board/BallSpawner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/board/BallDropPosition.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr float kSecondsBetweenBurstBalls = 0.1f;
constexpr int kShowerPasses = 60;

// The first renderer on the ball or its children, depth-first; a ball is drawn either as a
// mesh (tinted through its own material copy) or as a sprite (tinted directly).
engine::Component* FirstRenderer(const engine::GameObject& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  for (const auto& component : object.Components()) {
    engine::Component* c = component.get();
    if (!c->IsAlive()) continue;
    if (dynamic_cast<engine::MeshRenderer*>(c) || dynamic_cast<engine::SpriteRenderer*>(c)) return c;
  }
  for (const engine::Transform* child : object.transform().Children())
    if (engine::Component* found = FirstRenderer(child->gameObject())) return found;
  return nullptr;
}

// A count computed in floats, as an int: a supply large enough to overflow gives the largest
// count instead of a negative one (which would make no shower at all).
int SaturatedInt(float value) {
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  return static_cast<int>(std::clamp(static_cast<double>(value), kMin, kMax));
}

}  // namespace

void BallSpawner::OnBeforeFirstFrame() {
  _boardBallController = GetComponent<BoardBallController>();
  if (!_boardBallController)
    engine::Log::Warning("BallSpawner on '" + gameObject().Name() +
                         "' has no BoardBallController beside it: taps, free balls and showers drop nothing");
  // Kept for the spawner's life; the hub drops them itself once the spawner is gone.
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->BonusBallTriggered.Add(this, &BallSpawner::SpawnBonusBalls);
    hub->BonusStarted.Add(this, &BallSpawner::StartBonusCheck);
    hub->BonusEnded.Add(this, &BallSpawner::BonusEnded);
  } else {
    engine::Log::Warning("BallSpawner on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: bonuses and showers will not reach it");
  }
}

void BallSpawner::SpawnBall() { StartRoutine(BallBurst()); }

void BallSpawner::SpawnBonusBalls() { StartRoutine(BonusBallShower()); }

engine::Routine BallSpawner::BallBurst() {
  const int total = _boardBallController ? _boardBallController->totalBallCount() : 0;
  const int spawnAmount = static_cast<int>(std::ceil(static_cast<float>(total) / 10.f));
  for (int i = 0; i < spawnAmount; ++i) {
    // Both conditions are read when the step runs: a bonus may start or end, and balls may
    // come back or leave through other bursts, while this one waits.
    if (isFreeBalls) {
      CreateBonusBall();
      co_await engine::WaitSeconds{kSecondsBetweenBurstBalls};
    } else if (_boardBallController && _boardBallController->CurrentBallCount() >= 1) {
      CreateBall();
      co_await engine::WaitSeconds{kSecondsBetweenBurstBalls};
    }
    // Otherwise the step is skipped at once.
  }
}

engine::Routine BallSpawner::BonusBallShower() {
  const int total = _boardBallController ? _boardBallController->totalBallCount() : 0;
  const int spawnAmount = SaturatedInt(std::ceil(static_cast<float>(total) * 2.5f));
  const int spawnAmountPerFrame = static_cast<int>(std::floor(static_cast<float>(spawnAmount) / 60.f));
  // Every bonus ball is followed by its own wait, so a shower makes one ball per frame; past
  // 60 x 1 the size goes in whole frames per pass (a supply of 100 gives 240, not 250).
  // Counted in 64 bits: 60 passes of a huge supply's share do not fit an int.
  const std::int64_t showerSize =
      spawnAmountPerFrame <= 1 ? spawnAmount : std::int64_t{kShowerPasses} * spawnAmountPerFrame;
  for (std::int64_t i = 0; i < showerSize; ++i) {
    CreateBonusBall();
    co_await engine::EndOfFrame{};
  }
}

engine::Vector3 BallSpawner::DropPoint() const {
  if (spawnPos) return spawnPos->transform().Position();
  engine::Log::Warning("BallSpawner on '" + gameObject().Name() +
                       "' has no spawnPos: balls appear at its own position");
  return transform().Position();
}

engine::GameObject* BallSpawner::SpawnFalling(const engine::TemplateRef& source, const char* fieldName,
                                              engine::Vector3 position) {
  if (!source) {
    engine::Log::Error("BallSpawner on '" + gameObject().Name() + "' has no " + fieldName +
                       " template: no ball is made");
    return nullptr;
  }
  engine::GameObject& ball =
      engine::Engine::Current()->pool().Spawn(*source, position, engine::Quaternion::Identity());
  if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetKinematic(false);
  if (auto* circle = ball.GetComponentInChildren<engine::CircleCollider2D>()) circle->SetEnabled(true);
  return &ball;
}

void BallSpawner::CreateBall() {
  if (!SpawnFalling(ballObj, "ballObj", DropPoint())) return;
  if (_boardBallController) _boardBallController->BallDropped();
}

void BallSpawner::CreateBonusBall() {
  const float offset = engine::Random::Range(-1.f, 1.f);
  const engine::Vector3 position = DropPoint() + engine::Vector3(offset, 0, 0);
  if (engine::GameObject* ball = SpawnFalling(bonusBallObj, "bonusBallObj", position)) TintBonusBall(*ball);
}

void BallSpawner::TintBonusBall(engine::GameObject& ball) {
  if (colors.empty()) return;  // no colours authored: the template's own tint stays
  const engine::Color color = colors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
  engine::Component* renderer = FirstRenderer(ball);
  if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
    mesh->material().SetMainColor(color);  // the ball's own copy: the shared material stays
  } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
    sprite->SetColor(color);
  }
}

void BallSpawner::UpdateSpawnPos() {
  if (auto* drop = gameObject().GetComponentInChildren<BallDropPosition>()) {
    spawnPos = &drop->gameObject();
    drop->JoinSweep();
  } else {
    engine::Log::Warning("BallSpawner on '" + gameObject().Name() +
                         "' found no active BallDropPosition on or under it: spawnPos stays as it was");
  }
}

void BallSpawner::StartBonusCheck(BonusTypes type) {
  if (type == BonusTypes::FreeBalls) isFreeBalls = true;
}

void BallSpawner::BonusEnded() { isFreeBalls = false; }

void BallSpawner::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallSpawner>("BallSpawner")
      .Field("ballObj", &BallSpawner::ballObj)
      .Field("bonusBallObj", &BallSpawner::bonusBallObj)
      .Field("spawnPos", &BallSpawner::spawnPos)
      .Field("colors", &BallSpawner::colors)
      .Operation("SpawnBall", &BallSpawner::SpawnBall)
      .Operation("CreateBall", &BallSpawner::CreateBall)
      .Operation("CreateBonusBall", &BallSpawner::CreateBonusBall)
      .Operation("SpawnBonusBalls", &BallSpawner::SpawnBonusBalls)
      .Operation("UpdateSpawnPos", &BallSpawner::UpdateSpawnPos)
      .Operation("BonusEnded", &BallSpawner::BonusEnded);
}
