/*
 * Keeps one button's price, label and pressable state in step with the balance and the upgrade
 * controller, and turns a click into a purchase. Start-up subscribes to the hub, reads a first
 * price at once and writes the label at the end of the frame. From then on balance changes arrive
 * through CheckMoney, while a click spends through the controller and then reads the new price
 * back. The max and bonus flags override the balance, so whatever unlocks the button has to
 * respect both.
 */
#include "game/economy/UpgradeButton.h"

#include <string>

#include "framework/analytics/DesignEvents.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/UITextMesh.h"

using DefaultNamespace::UpgradePaths;

void UpgradeButton::OnBeforeFirstFrame() { StartRoutine(StartUp()); }

engine::Routine UpgradeButton::StartUp() {
  _tempActionManager = NoTemplateActionManager::Instance();
  button = GetComponent<engine::Button>();
  if (!button)
    engine::Log::Warning("UpgradeButton on " + gameObject().Name() + ": no Button on the same object");
  if (_tempActionManager) {
    _tempActionManager->MoneyChanged.Add(this, &UpgradeButton::CheckMoney);
    // Only the Board button listens for these three events, so the other paths never enter the max
    // or bonus state through the hub.
    if (_upgradePath == UpgradePaths::Board) {
      _tempActionManager->MaxBoardReached.Add(this, &UpgradeButton::OpenMax);
      _tempActionManager->BonusStarted.Add(this, &UpgradeButton::BonusStarted);
      _tempActionManager->BonusEnded.Add(this, &UpgradeButton::BonusEnded);
    }
  } else {
    engine::Log::Warning("UpgradeButton on " + gameObject().Name() + ": no NoTemplateActionManager in the scene");
  }
  // The price counts from the first frame on: a gain or a click may come before its end. The
  // controller is asked to price its records first, as it may start after this button.
  if (engine::Ref<UpgradeController> upgrades = UpgradeController::Instance()) {
    upgrades->UpdateAllCostsOnStart();
    cost = upgrades->ReturnCost(_upgradePath);
  }
  // The button is locked or unlocked here already, before the routine waits, so an unaffordable
  // price cannot be pressed during the first frame.
  CheckMoney(SavedBalance());
  // The label is written once the frame is over, as it always was; the price is read again then.
  co_await engine::EndOfFrame{};
  UpdateTextAndCost();
}

void UpgradeButton::UpgradeValue() {
  // The test uses the price last read, and a balance exactly equal to it is enough.
  if (SavedBalance() < cost) return;
  engine::Ref<UpgradeController> upgrades = UpgradeController::Instance();
  if (!upgrades) {
    engine::Log::Error("UpgradeButton on " + gameObject().Name() + ": no UpgradeController to buy from");
    return;
  }
  // A purchase the controller will refuse (it says why) is neither announced nor reported.
  if (upgrades->CanCarryOut(_upgradePath)) {
    // This runs before the purchase, so the level reported is the one being left: buying from
    // level 3 to 4 reports 3.
    if (_tempActionManager) _tempActionManager->ButtonClicked.Raise();
    Core::Analytics::DesignEvents::Track("Upgrade: " + std::string(DefaultNamespace::NameOf(_upgradePath)),
                                         static_cast<float>(upgrades->ReturnUpgradeLevel(_upgradePath)));
  }
  // Called even when the check above failed, because the controller logs the reason for the
  // refusal itself.
  upgrades->UpgradeGivenValue(_upgradePath);
  UpdateTextAndCost();
}

void UpgradeButton::UpdateTextAndCost() {
  if (engine::Ref<UpgradeController> upgrades = UpgradeController::Instance())
    cost = upgrades->ReturnCost(_upgradePath);
  if (priceLabel) priceLabel->SetText("$" + ReturnWithAfterThousand(cost));
  CheckMoney(SavedBalance());
}

void UpgradeButton::CheckMoney(float currentMoney) {
  // While either flag is set, a balance change must not touch the button, or earning money would
  // unlock it during a bonus or after the last board.
  if (isMax || isBonus) return;
  SetInteractable(currentMoney >= cost);
}

// Nothing in this class clears isMax again, so the lock set here outlasts later balance changes
// and the end of a bonus.
void UpgradeButton::OpenMax() {
  isMax = true;
  if (priceLabel) priceLabel->gameObject().SetActive(false);
  if (maxObj) maxObj->SetActive(true);
  SetInteractable(false);
}

void UpgradeButton::BonusStarted(BonusTypes) {
  isBonus = true;
  SetInteractable(false);
}

void UpgradeButton::BonusEnded() {
  // The flag has to be cleared before CheckMoney runs, which would otherwise return early and
  // leave the button locked. A button that reached its max during the bonus stays locked.
  isBonus = false;
  if (isMax) return;
  CheckMoney(SavedBalance());
}

// 1500 gives "1.5K" where the decimal sign is a point. Exactly 1000000 is not above the million
// step, so it falls through to the thousands and reads "1000.0K".
std::string UpgradeButton::ReturnWithAfterThousand(float integerToChange) {
  // Strict comparisons in single precision, largest step first.
  if (integerToChange > 1000000000.f)
    return engine::NumberFormat::Format(integerToChange / 1000000000.f, "F1") + "B";
  if (integerToChange > 1000000.f) return engine::NumberFormat::Format(integerToChange / 1000000.f, "F1") + "M";
  if (integerToChange > 1000.f) return engine::NumberFormat::Format(integerToChange / 1000.f, "F1") + "K";
  return engine::NumberFormat::Format(integerToChange, "F0");
}

// Without a hub the balance counts as 0, so only a price of 0 can be met.
float UpgradeButton::SavedBalance() const { return _tempActionManager ? _tempActionManager->newMoney() : 0.f; }

void UpgradeButton::SetInteractable(bool interactable) {
  if (button) button->SetInteractable(interactable);
}

void UpgradeButton::Register(engine::ComponentRegistry& registry) {
  registry.Register<UpgradeButton>("UpgradeButton")
      .Field("priceLabel", &UpgradeButton::priceLabel)
      .Field("button", &UpgradeButton::button)
      .Field("cost", &UpgradeButton::cost).Range(0, 1e15)
      .Field("_upgradePath", &UpgradeButton::_upgradePath)
      .Field("maxObj", &UpgradeButton::maxObj)
      .Field("isMax", &UpgradeButton::isMax)
      .Field("isBonus", &UpgradeButton::isBonus)
      .Field("_tempActionManager", &UpgradeButton::_tempActionManager)
      .Operation("UpgradeValue", &UpgradeButton::UpgradeValue)
      .Operation("UpdateTextAndCost", &UpgradeButton::UpdateTextAndCost)
      .Operation("CheckMoney", &UpgradeButton::CheckMoney)
      .Operation("OpenMax", &UpgradeButton::OpenMax)
      // Listener lists pass ints, not enums: the bonus kind's number (DoublePoint 0, FreeBalls 1).
      .Operation("BonusStarted", [](UpgradeButton& upgradeButton, int type) {
        // The number is checked before the cast, so the handler only ever receives a named bonus
        // kind.
        if (type < 0 || type > static_cast<int>(BonusTypes::FreeBalls)) {
          engine::Log::Error("UpgradeButton.BonusStarted: " + std::to_string(type) +
                             " is not a bonus kind (DoublePoint 0, FreeBalls 1)");
          return;
        }
        upgradeButton.BonusStarted(static_cast<BonusTypes>(type));
      })
      .Operation("BonusEnded", &UpgradeButton::BonusEnded);
}
