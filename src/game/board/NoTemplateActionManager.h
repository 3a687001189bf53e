#pragma once

#include "framework/core/IAction.h"
#include "framework/managers/Singleton.h"
#include "game/bonus/BonusTypes.h"
#include "platform/actions/Action.h"

namespace engine {
class ComponentRegistry;
}

// The game's hub: the wallet (kept only in the preference store) and the eleven actions through
// which the board, the upgrades, the bonuses and the counters tell each other what happened.
// The hub never adds, removes or clears handlers itself.
class NoTemplateActionManager : public Singleton<NoTemplateActionManager>,
                                public Core::Interfaces::IAction {
 public:
  // The wallet: every read and write goes to the store under "money_new" (default 0). It may be
  // below 0 (spending is not checked here). A stored value that is not a finite number reads
  // as 0, with a warning.
  float newMoney() const;
  void setNewMoney(float value);

  // Adds to the wallet, then raises MoneyChanged and MoneyGained with the new total.
  void EarnMoney(float earnAmount);
  // Takes from the wallet (it may go below zero), then raises MoneyChanged with the new total.
  void SpendMoney(float spendAmount);

  void OnBeforeFirstFrame() override;
  void PublishActions(Core::Interfaces::ActionFieldSink& sink) override;

  // The wallet operations, for listener lists; the actions are reached by name elsewhere.
  static void Register(engine::ComponentRegistry& registry);

  // The actions, in declaration order (the order the named-action hub lists them in).
  engine::Action<int> OnBallDropped;
  engine::Action<int> OnBallRegained;
  engine::Action<> BoardUpdated;
  engine::Action<> IncomeUpdated;
  engine::Action<float> MoneyChanged;
  engine::Action<float> MoneyGained;
  engine::Action<> BonusBallTriggered;
  engine::Action<> MaxBoardReached;
  engine::Action<BonusTypes> BonusStarted;
  engine::Action<> BonusEnded;
  engine::Action<> ButtonClicked;

 private:
  static constexpr const char* NewMoneySaveKey = "money_new";
  engine::Routine AnnounceStoredBalance();
};
