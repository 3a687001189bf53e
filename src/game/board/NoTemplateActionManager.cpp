/*
 * Keeps the wallet in the preference store and announces its changes through actions. Each
 * operation reads the stored total, writes the new one and only then raises, so a handler that
 * asks for newMoney() finds the change already made. There is no cached copy to keep in step,
 * since newMoney() goes to the store on each call.
 */
#include "game/board/NoTemplateActionManager.h"

#include "platform/core/Routine.h"
#include <cmath>
#include <limits>

#include "platform/prefs/CheckedPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/ComponentRegistry.h"

using Core::Interfaces::ActionKind;

float NoTemplateActionManager::newMoney() const { return engine::CheckedPrefs::Finite(NewMoneySaveKey, 0.f); }

void NoTemplateActionManager::setNewMoney(float value) {
  // A sum past the largest float (either way) is kept at the largest float rather than stored
  // as infinity.
  if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
  engine::Prefs::SetFloat(NewMoneySaveKey, value);
}

// Both raises read the store again: 100 plus 25 is announced as 125 twice, but if a MoneyChanged
// handler spends 50 in between, MoneyGained carries 75.
void NoTemplateActionManager::EarnMoney(float earnAmount) {
  setNewMoney(newMoney() + earnAmount);
  MoneyChanged.Raise(newMoney());
  MoneyGained.Raise(newMoney());
}

// MoneyGained is not raised here, so listeners for gains, such as MoneyRouter, do not react to
// spending.
void NoTemplateActionManager::SpendMoney(float spendAmount) {
  setNewMoney(newMoney() - spendAmount);
  MoneyChanged.Raise(newMoney());
}

void NoTemplateActionManager::OnBeforeFirstFrame() { StartRoutine(AnnounceStoredBalance()); }

// Two ends of frame: by then every money display and button has subscribed (they subscribe
// before their first frame, or at the end of it).
engine::Routine NoTemplateActionManager::AnnounceStoredBalance() {
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  // Only MoneyChanged is raised: displays need the stored balance, but it is not a new gain and
  // must not launch money.
  MoneyChanged.Raise(newMoney());
}

void NoTemplateActionManager::PublishActions(Core::Interfaces::ActionFieldSink& sink) {
  sink.Publish({"OnBallDropped", ActionKind::Int, &OnBallDropped});
  sink.Publish({"OnBallRegained", ActionKind::Int, &OnBallRegained});
  sink.Publish({"BoardUpdated", ActionKind::NoArgument, &BoardUpdated});
  sink.Publish({"IncomeUpdated", ActionKind::NoArgument, &IncomeUpdated});
  sink.Publish({"MoneyChanged", ActionKind::Float, &MoneyChanged});
  sink.Publish({"MoneyGained", ActionKind::Float, &MoneyGained});
  sink.Publish({"BonusBallTriggered", ActionKind::NoArgument, &BonusBallTriggered});
  sink.Publish({"MaxBoardReached", ActionKind::NoArgument, &MaxBoardReached});
  // Listed by name and kind only: the entry holds no pointer, so the action cannot be reached
  // through it.
  sink.Publish({"BonusStarted", ActionKind::Other, std::monostate{}});
  sink.Publish({"BonusEnded", ActionKind::NoArgument, &BonusEnded});
  sink.Publish({"ButtonClicked", ActionKind::NoArgument, &ButtonClicked});
}

void NoTemplateActionManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<NoTemplateActionManager>("NoTemplateActionManager")
      .Operation("EarnMoney", &NoTemplateActionManager::EarnMoney)
      .Operation("SpendMoney", &NoTemplateActionManager::SpendMoney).Range(0, 1e15);
}
