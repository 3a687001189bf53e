#pragma once

#include <vector>

#include "game/board/ObjectAndBonusType.h"
#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace engine
class NoTemplateActionManager;

// One catcher of a board: a trigger area that pays its value into the wallet for every ball
// that falls through it, or, while it carries a bonus, starts that bonus instead. It never
// stops or removes the ball, which falls on into a return route. Its value follows the Income
// level and doubles while a DoublePoint bonus runs.
class BallCatcher : public engine::Component {
 public:
  // Recomputes the value and its text (the hub's IncomeUpdated).
  void UpdateText();
  // Puts a bonus of `type` on the catcher: its markers show instead of its value.
  void AddBonus(BonusTypes type);
  // Takes the bonus off again (a ball has taken it).
  void BonusTaken();
  // The hub's BonusStarted: a DoublePoint bonus doubles every catcher.
  void BonusCheck(BonusTypes type);
  // The hub's BonusEnded: back to the single value, whatever the bonus was.
  void BonusEnded();

  float CurrentMoneyAmount() const { return currentMoneyAmount; }
  bool IsCatchingAnimation() const { return isCatchingAnimation; }
  // How many particles a pay burst of the current value emits.
  int PayBurstSize() const;

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

  engine::Ref<engine::MeshRenderer> rend;  // the catcher's body, tinted by BallCatcherColorMaker
  bool doesHaveUpgrade = false;            // it carries a bonus now
  BonusTypes currentBonusType = BonusTypes::DoublePoint;

 private:
  void Pay();
  void GiveBonus();
  void PunchCatch();

  float startMoneyAmount = 2.5f;
  float currentMoneyAmount = 0;
  engine::Ref<engine::TextMesh> moneyText;
  engine::Ref<NoTemplateActionManager> _noTemplateActionManager;
  float incomeMultiplierAmount = 0.1f;  // of the base value, per Income level above 1
  bool isCatchingAnimation = false;
  float bonusMultiplier = 1;
  engine::Ref<engine::ParticleSystem> touchParticle;          // optional
  engine::Ref<engine::ParticleSystem> bonusParticle;
  int maxParticleEmission = 50;
  engine::Ref<engine::ParticleSystem> upgradeCaughtParticle;  // optional
  std::vector<ObjectAndBonusType> _objectAndBonusTypes;
};
