/*
 * Answers each money gain with a burst of pooled objects that share one curve. Start-up turns the
 * path points into waypoints and route_ and then subscribes to the hub; OnDestroy removes that
 * same subscription. In between, GenerateMoney sizes the burst and starts a routine that calls
 * LaunchOne once a frame, and the tween of each object hands it back to the pool on arrival.
 */
#include "game/board/MoneyRouter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/board/NoTemplateActionManager.h"
#include "game/board/PathWaypoints.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"

void MoneyRouter::OnBeforeFirstFrame() {
  waypoints = TakeWaypoints(path, *this, "MoneyRouter");
  // Without waypoints route_ stays null and GenerateMoney launches nothing, which is why LaunchOne
  // can call waypoints.front() without a check.
  if (!waypoints.empty()) {
    auto route = std::make_shared<engine::TweenRoute>();
    route->Build(waypoints, engine::PathShape::CatmullRom);
    route_ = std::move(route);
  }
  const std::string where = "MoneyRouter on '" + gameObject().Name() + "'";
  if (std::any_of(moneyObjects.begin(), moneyObjects.end(), [](const engine::TemplateRef& t) { return !t; }))
    engine::Log::Warning(where + " has empty entries in moneyObjects; picks of them launch nothing");
  if (auto hub = NoTemplateActionManager::Instance()) hub->MoneyGained.Add(this, &MoneyRouter::GenerateMoney);
  else engine::Log::Warning(where + " found no NoTemplateActionManager; it will launch nothing");
}

void MoneyRouter::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->MoneyGained.Remove(this, &MoneyRouter::GenerateMoney);
}

// With maxMoneyAmount at 10, a total of 7.9 gives 7, 2500 gives 10 and 0.4 gives 1. A
// maxMoneyAmount of 0 still gives 1.
int MoneyRouter::LaunchSize(float moneyGained) const {
  // Clamped as a float first, so that a huge wallet never overflows the conversion to int.
  const float most = static_cast<float>(std::max(1, maxMoneyAmount));
  const float whole = std::floor(moneyGained);
  if (!(whole >= 1)) return 1;  // also a NaN total
  return static_cast<int>(std::min(whole, most));
}

void MoneyRouter::GenerateMoney(float moneyGained) {
  if (moneyObjects.empty() || !route_) return;
  // Nothing here stops a launch already running, so two gains close together send out their
  // objects side by side.
  StartRoutine(Launch(LaunchSize(moneyGained)));
}

engine::Routine MoneyRouter::Launch(int count) {
  for (int i = 0; i < count; ++i) {
    LaunchOne();
    co_await engine::EndOfFrame{};
  }
}

void MoneyRouter::LaunchOne() {
  const int pick = engine::Random::Range(0, static_cast<int>(moneyObjects.size()));
  const engine::TemplateRef& kind = moneyObjects[static_cast<std::size_t>(pick)];
  // An empty entry uses up its turn: there is no second pick, and the burst comes out one object
  // smaller.
  if (!kind) return;
  engine::Engine& engine = *engine::Engine::Current();
  engine::GameObject& money = engine.pool().Spawn(*kind, waypoints.front(), engine::Random::Rotation());
  engine.tweens()
      .AlongRoute(money.transform(), route_, moveTime)
      .FaceAhead(kFaceAhead)
      .WhenDone([router = engine::Ref<MoneyRouter>(this), flying = engine::Ref<engine::GameObject>(&money)] {
        // Either Ref may have gone null during the flight. ReturnToPool is static so that the
        // money can be handed back even without a router.
        if (!flying) return;
        if (router) router->DestroyMoney(flying.Get());
        else ReturnToPool(*flying);
      });
}

void MoneyRouter::DestroyMoney(engine::GameObject* obj) {
  if (obj) ReturnToPool(*obj);
}

void MoneyRouter::ReturnToPool(engine::GameObject& money) { engine::Engine::Current()->pool().Despawn(money); }

void MoneyRouter::Register(engine::ComponentRegistry& registry) {
  registry.Register<MoneyRouter>("MoneyRouter")
      .Field("path", &MoneyRouter::path)
      .Field("moveTime", &MoneyRouter::moveTime).Range(0.01, 600)
      .Field("moneyObjects", &MoneyRouter::moneyObjects)
      .Field("maxMoneyAmount", &MoneyRouter::maxMoneyAmount).Range(0, 100)
      .Operation("GenerateMoney", &MoneyRouter::GenerateMoney)
      .Operation("DestroyMoney", &MoneyRouter::DestroyMoney);
}
