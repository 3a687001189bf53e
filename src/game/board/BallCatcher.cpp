/*
 * Turns a ball entering the trigger into either money or the start of a bonus, then plays a short
 * punch. The amount paid is not worked out at that moment: UpdateText stores it beforehand, on the
 * first frame and whenever the hub reports an income change, a DoublePoint start or a bonus end. A
 * bonus taken here goes out through the hub and comes back to the listening catchers as
 * BonusCheck, so the catcher that started it is treated like the others.
 */
#include "game/board/BallCatcher.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/text/NumberFormat.h"

using DefaultNamespace::UpgradePaths;

namespace {
constexpr float kDoublePointMultiplier = 2;
constexpr engine::Vector3 kCatchPunch{0, -0.2f, 0};  // 0.2 units straight down
constexpr float kCatchPunchSeconds = 0.2f;
constexpr int kCatchPunchVibrato = 10;
constexpr float kCatchPunchElasticity = 1;
}  // namespace

void BallCatcher::OnBeforeFirstFrame() {
  _noTemplateActionManager = NoTemplateActionManager::Instance();
  if (_noTemplateActionManager) {
    _noTemplateActionManager->IncomeUpdated.Add(this, &BallCatcher::UpdateText);
    _noTemplateActionManager->BonusStarted.Add(this, &BallCatcher::BonusCheck);
    _noTemplateActionManager->BonusEnded.Add(this, &BallCatcher::BonusEnded);
  } else {
    engine::Log::Warning("BallCatcher on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: it cannot pay");
  }
  // Needed even without a hub: the stored amount is 0 until this first computation.
  UpdateText();
}

// A catcher goes with its board, which is replaced while the hub lives on.
void BallCatcher::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->IncomeUpdated.Remove(this, &BallCatcher::UpdateText);
    hub->BonusStarted.Remove(this, &BallCatcher::BonusCheck);
    hub->BonusEnded.Remove(this, &BallCatcher::BonusEnded);
  }
}

void BallCatcher::UpdateText() {
  int incomeLevel = 1;
  if (auto upgrades = UpgradeController::Instance()) {
    incomeLevel = upgrades->ReturnUpgradeLevel(UpgradePaths::Income);
  } else {
    engine::Log::Warning("BallCatcher on '" + gameObject().Name() +
                         "' found no UpgradeController: it pays its Income level 1 value");
  }
  // Single precision, in this order, so that every catcher shows exactly what it pays.
  const float perLevel = incomeMultiplierAmount * static_cast<float>(incomeLevel - 1);
  // With the default 2.5 base and 0.1 per level, Income level 3 gives a factor of 1.2 and a value
  // of 3, shown as "$3.00"; a running DoublePoint makes it 6. Level 1 gives a factor of exactly 1.
  const float factor = perLevel + 1.f;
  const float baseValue = startMoneyAmount * factor;
  currentMoneyAmount = bonusMultiplier * baseValue;
  if (moneyText) moneyText->SetText("$" + engine::NumberFormat::Format(currentMoneyAmount, "F2"));
}

void BallCatcher::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::GameObject& ball = other.gameObject();
  if (!ball.CompareTag("Ball") && !ball.CompareTag("BonusBall")) return;
  if (doesHaveUpgrade) {
    GiveBonus();  // this ball pays nothing
  } else {
    Pay();
  }
  PunchCatch();
}

void BallCatcher::Pay() {
  // Pays the stored amount, the same one the text was made from. The particle burst below does not
  // depend on the hub.
  if (_noTemplateActionManager) _noTemplateActionManager->EarnMoney(currentMoneyAmount);
  if (touchParticle) touchParticle->Emit(PayBurstSize());
}

void BallCatcher::GiveBonus() {
  // Done before the raise, so the catcher is already free of its bonus when the handlers run, and
  // whatever they do to it is not undone afterwards. currentBonusType is left untouched by this
  // call and can still be read below.
  BonusTaken();
  // Every catcher (this one included) hears it: a DoublePoint start doubles the whole row.
  if (_noTemplateActionManager) _noTemplateActionManager->BonusStarted.Raise(currentBonusType);
  if (upgradeCaughtParticle) upgradeCaughtParticle->Play();
}

int BallCatcher::PayBurstSize() const {
  const float ceiling = std::ceil(currentMoneyAmount);
  // Written as a negated comparison because every ordered comparison with NaN is false; `ceiling <
  // 1.f` would let NaN through to the cast.
  if (!(ceiling >= 1.f)) return 1;  // small, negative or not a number
  // The limit is tested as a float before the cast, since converting a float outside the range of
  // int is undefined. With a limit of 50, a value of 2.5 emits 3 particles and 72.1 emits 50; a
  // limit of 0 still emits 1.
  if (ceiling >= static_cast<float>(maxParticleEmission)) return std::max(1, maxParticleEmission);
  return static_cast<int>(ceiling);
}

void BallCatcher::PunchCatch() {
  if (isCatchingAnimation) return;  // a catch during the punch joins the one under way
  isCatchingAnimation = true;
  engine::Engine::Current()
      ->tweens()
      .PunchLocalPosition(transform(), kCatchPunch, kCatchPunchSeconds, kCatchPunchVibrato, kCatchPunchElasticity)
      .WhenDone([self = engine::Ref<BallCatcher>(this)] {
        // The catcher may be destroyed with its board before the tween ends, so the callback holds
        // a Ref and tests it instead of using a raw `this`.
        if (self) self->isCatchingAnimation = false;
      });
}

void BallCatcher::AddBonus(BonusTypes type) {
  currentBonusType = type;
  doesHaveUpgrade = true;
  if (bonusParticle) bonusParticle->Play();
  // Several markers may share the type, and all of them are shown. Markers of other types are left
  // as they are; BonusTaken hides whichever are active.
  for (const ObjectAndBonusType& marker : _objectAndBonusTypes)
    if (marker.type == type && marker.obj) marker.obj->SetActive(true);
  // Only the text's object is hidden. UpdateText goes on writing to it meanwhile, so the current
  // value appears when BonusTaken shows it again.
  if (moneyText) moneyText->gameObject().SetActive(false);
}

void BallCatcher::BonusTaken() {
  doesHaveUpgrade = false;
  if (bonusParticle) bonusParticle->Stop();
  for (const ObjectAndBonusType& marker : _objectAndBonusTypes)
    if (marker.obj && marker.obj->ActiveSelf()) marker.obj->SetActive(false);
  if (moneyText) moneyText->gameObject().SetActive(true);
}

void BallCatcher::BonusCheck(BonusTypes type) {
  if (type != BonusTypes::DoublePoint) return;
  // Assigned, not multiplied, so a second DoublePoint start during the first keeps the value at
  // double instead of quadrupling it.
  bonusMultiplier = kDoublePointMultiplier;
  UpdateText();
}

void BallCatcher::BonusEnded() {
  bonusMultiplier = 1;
  UpdateText();
}

void BallCatcher::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallCatcher>("BallCatcher")
      .Field("startMoneyAmount", &BallCatcher::startMoneyAmount).Range(0, 1e9)
      .Field("moneyText", &BallCatcher::moneyText)
      .Field("incomeMultiplierAmount", &BallCatcher::incomeMultiplierAmount).Range(0, 1000)
      .Field("rend", &BallCatcher::rend)
      .Field("touchParticle", &BallCatcher::touchParticle)
      .Field("bonusParticle", &BallCatcher::bonusParticle)
      .Field("maxParticleEmission", &BallCatcher::maxParticleEmission).Range(0, 1000)
      .Field("upgradeCaughtParticle", &BallCatcher::upgradeCaughtParticle)
      .Field("_objectAndBonusTypes", &BallCatcher::_objectAndBonusTypes)
      .Operation("UpdateText", &BallCatcher::UpdateText)
      .Operation("BonusTaken", &BallCatcher::BonusTaken)
      .Operation("BonusEnded", &BallCatcher::BonusEnded);
}
