#pragma once

#include <string>

#include "game/bonus/BonusTypes.h"
#include "game/economy/UpgradePaths.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class UITextMesh;
}  // namespace engine
class NoTemplateActionManager;

// One HUD button that buys one upgrade path. It shows the next price ("$1.5K"), can be pressed
// only while the saved balance covers it, and on a click reports the design event and buys.
// The Board button is also locked while a timed bonus runs and, once the last board is on
// show, switches for good to its max object. Sits on the button's own object beside the
// engine's Button, whose authored click list calls UpgradeValue.
//
// It never removes its hub subscriptions: it lives exactly as long as the hub, in one scene.
class UpgradeButton : public engine::Component {
 public:
  // The click handler: buys when the saved balance covers the price, else does nothing.
  void UpgradeValue();
  // Re-reads the price, redraws the label and re-checks the balance.
  void UpdateTextAndCost();
  // Follows the balance, unless the button is in its max or bonus state.
  void CheckMoney(float currentMoney);
  // Board button only: the last board is on show.
  void OpenMax();
  // Board button only: locked while a timed bonus runs.
  void BonusStarted(BonusTypes type);
  void BonusEnded();

  // The abbreviated text of an amount: "950", "1000", "1.0K", "2.3M", "1.5B" (one decimal in
  // the device's number format above a thousand; thresholds are strict; nothing past "B").
  static std::string ReturnWithAfterThousand(float integerToChange);

  void OnBeforeFirstFrame() override;

  float Cost() const { return cost; }
  DefaultNamespace::UpgradePaths UpgradePath() const { return _upgradePath; }
  bool IsMax() const { return isMax; }
  bool IsBonus() const { return isBonus; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine StartUp();
  float SavedBalance() const;
  void SetInteractable(bool interactable);

  engine::Ref<engine::UITextMesh> priceLabel;
  engine::Ref<engine::Button> button;
  float cost = 0;  // the last price read; read when the button starts, before its first frame ends
  DefaultNamespace::UpgradePaths _upgradePath = DefaultNamespace::UpgradePaths::Board;
  engine::Ref<engine::GameObject> maxObj;
  bool isMax = false;
  bool isBonus = false;  // only ever set on the Board button
  engine::Ref<NoTemplateActionManager> _tempActionManager;
};
