/*
 * Turns the state of the upgrade button beside it into a caption, an effect line and a lock sign.
 * Each frame it gathers level, board count, max, lock and bonus kind into one snapshot and
 * rewrites the texts only if that differs from the last one. The bonus kind comes from the hub's
 * event, since the button itself only knows that a bonus is running.
 */
#include "game/economy/UpgradeInfoText.h"

#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/UITextMesh.h"

using DefaultNamespace::UpgradePaths;

void UpgradeInfoText::OnBeforeFirstFrame() {
  button_ = GetComponent<UpgradeButton>();
  boards_ = scene().FindComponent<BoardLevelController>();
  if (!button_) engine::Log::Warning("UpgradeInfoText on '" + gameObject().Name() + "' found no UpgradeButton on its object");
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusStarted.Add(this, &UpgradeInfoText::OnBonusStarted);
  // Fills the texts right away instead of leaving the authored ones up until the next frame call.
  // If the controller is not there yet, nothing is recorded and later frames try again.
  OnFrame();
}

void UpgradeInfoText::OnDestroy() {
  // The hub is looked up again and tested, as it may already be gone when the scene is torn down.
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusStarted.Remove(this, &UpgradeInfoText::OnBonusStarted);
}

int UpgradeInfoText::BoardCount() const { return boards_ ? static_cast<int>(boards_->BoardCount()) : 0; }

std::string UpgradeInfoText::CaptionFor(int level, int boards) const {
  if (button_ && button_->UpgradePath() == UpgradePaths::Board)
    return title + " " + std::to_string(level) + "/" + std::to_string(boards);
  return title + " Lv " + std::to_string(level);
}

std::string UpgradeInfoText::EffectFor(int level, bool max, bool locked, BonusTypes bonus) const {
  if (!button_) return {};
  switch (button_->UpgradePath()) {
    case UpgradePaths::Board:
      // Max is tested before the lock, so a finished Board path never reads as locked.
      if (max) return "all boards open";
      if (locked) return bonus == BonusTypes::FreeBalls ? "locked: free balls" : "locked: 2x bonus";
      return "next board";
    case UpgradePaths::Ball:
      return "+1 ball";
    case UpgradePaths::Income: {
      // Counted wide: the next level after the largest stored one is named, not wrapped negative.
      const auto factor = [&](long long at) {
        return "x" + engine::NumberFormat::Format(1.f + incomeStep * float(at - 1), "F2");
      };
      return factor(level) + " \xE2\x86\x92 " + factor(static_cast<long long>(level) + 1);
    }
  }
  return {};
}

void UpgradeInfoText::OnFrame() {
  engine::Ref<UpgradeController> upgrades = UpgradeController::Instance();
  if (!button_ || !upgrades) return;
  // Texts are rebuilt only when what they say changes: most frames compare a few numbers.
  const Shown now{upgrades->ReturnUpgradeLevel(button_->UpgradePath()), BoardCount(), button_->IsMax(),
                  button_->IsBonus() && !button_->IsMax(), bonus_};
  // shown_ starts empty, so the first pass always writes. Comparing the bonus kind too means a
  // different bonus rewrites the lock text.
  if (shown_ && *shown_ == now) return;
  shown_ = now;
  if (caption) caption->SetText(CaptionFor(now.level, now.boards));
  if (effect) effect->SetText(EffectFor(now.level, now.max, now.locked, now.bonus));
  if (lockObj) lockObj->SetActive(now.locked);
}

void UpgradeInfoText::Register(engine::ComponentRegistry& registry) {
  registry.Register<UpgradeInfoText>("UpgradeInfoText")
      .Field("title", &UpgradeInfoText::title)
      .Field("caption", &UpgradeInfoText::caption)
      .Field("effect", &UpgradeInfoText::effect)
      .Field("lockObj", &UpgradeInfoText::lockObj)
      .Field("incomeStep", &UpgradeInfoText::incomeStep).Range(0, 1000);
}
