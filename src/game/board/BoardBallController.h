#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class ComponentRegistry;
}
class NoTemplateActionManager;

// The ball supply: how many balls are in hand now, and the stored size of the supply
// ("total_ball_key", default 2). Every start begins with a full supply.
class BoardBallController : public engine::Component {
 public:
  // The supply's size: read from and written to the store on every access. A stored size
  // below 1 reads as 1, with a warning: a supply must be able to drop a ball.
  int totalBallCount() const;
  void setTotalBallCount(int value);
  int CurrentBallCount() const { return currentBallCount; }

  // One ball left the supply (no lower bound: the burst checks first).
  void BallDropped();
  // One ball came back; ignored when the supply is full.
  void BallRegained();
  // The supply grows by one (a Ball upgrade).
  void UpgradeTotalBallCount();
  bool DoesHaveFreeBall() const { return currentBallCount > 0; }

  void OnBeforeFirstFrame() override;

  // The supply keeps no authored fields: its size lives in the store.
  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine StartUp();

  int currentBallCount = 0;
  engine::Ref<NoTemplateActionManager> _actionManager;
};
