#pragma once

#include <memory>
#include <vector>

#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenRoute.h"

namespace engine {
class ComponentRegistry;
}

// A visual reward: on every money gain it launches a few money objects from the pool that fly
// along a curved path and go back to the pool when they arrive. The size of a launch follows
// the wallet total it is told (clamped to 1..maxMoneyAmount), one object per frame. A flight
// belongs to its tween, so objects in the air still go back to the pool if the router dies.
// Every flight follows the same curve, built once when the router starts (a board brings its
// own router, so a new board builds its own) and shared by the flights' tweens.
class MoneyRouter : public engine::Component {
 public:
  const std::vector<engine::Ref<engine::GameObject>>& ReturnPath() const { return path; }
  // The curve the money flies along (null before the router starts or without path points).
  const engine::TweenRoute* Route() const { return route_.get(); }

  // Handler of the hub's MoneyGained: `moneyGained` is the wallet total after the gain.
  void GenerateMoney(float moneyGained);
  // Returns a money object to the pool.
  void DestroyMoney(engine::GameObject* obj);

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  static constexpr float kFaceAhead = 0.1f;

  // How many objects a gain that leaves the wallet at `moneyGained` launches.
  int LaunchSize(float moneyGained) const;
  engine::Routine Launch(int count);
  void LaunchOne();
  static void ReturnToPool(engine::GameObject& money);

  // The curve every flight follows; held by the flights too, so it outlives a destroyed router.
  // Null until the router starts, and while it has no path points.
  std::shared_ptr<const engine::TweenRoute> route_;

  std::vector<engine::Ref<engine::GameObject>> path;
  float moveTime = 2;
  std::vector<engine::Vector3> waypoints;
  std::vector<engine::TemplateRef> moneyObjects;
  int maxMoneyAmount = 10;
};
