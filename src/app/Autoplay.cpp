#include "app/Autoplay.h"

#include "app/GameSession.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRaycaster.h"

using DefaultNamespace::UpgradePaths;

namespace {

constexpr UpgradePaths kPaths[] = {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income};

}  // namespace

Autoplay::Autoplay(GameSession& session, Settings settings)
    : session_(&session), settings_(settings), tapPoint_(FindTapPoint()) {}

engine::Vector2 Autoplay::FindTapPoint() const {
  // From the middle of the screen downwards, the first point no interface element covers.
  const float x = engine::Screen::Width() * 0.5f;
  for (float y = engine::Screen::Height() * 0.5f; y > 0; y -= engine::Screen::Height() * 0.05f) {
    const engine::Vector2 point{x, y};
    if (!engine::UiRaycaster::IsOverInterface(session_->engine().scene(), point)) return point;
  }
  return {x, 1};
}

void Autoplay::BeforeFrame() {
  const double now = engine::Time::Clock();
  if (TapIsDue(now)) {
    session_->engine().touch().Tap(tapPoint_);
    ++taps_;
    lastTap_ = now;
  }
  if (now - lastBuy_ >= settings_.buyInterval) {
    lastBuy_ = now;
    if (const auto path = CheapestAffordable()) Buy(*path);
  }
}

bool Autoplay::TapIsDue(double now) const {
  const BoardBallController* supply = session_->supply();
  return supply && supply->CurrentBallCount() > 0 && now - lastTap_ >= settings_.tapInterval;
}

std::optional<UpgradePaths> Autoplay::CheapestAffordable() const {
  const UpgradeController* upgrades = session_->upgrades();
  const NoTemplateActionManager* hub = session_->hub();
  const BoardLevelController* boards = session_->boards();
  if (!upgrades || !hub) return std::nullopt;
  const float money = hub->newMoney();
  std::optional<UpgradePaths> best;
  float bestCost = 0;
  for (UpgradePaths path : kPaths) {
    if (path == UpgradePaths::Board && (!boards || !boards->ReturnIfAvailableBoardExist())) continue;
    const float cost = upgrades->ReturnCost(path);
    if (upgrades->ReturnUpgradeLevel(path) == 0 || money < cost) continue;  // no record, or too dear
    if (!best || cost < bestCost) {
      best = path;
      bestCost = cost;
    }
  }
  return best;
}

void Autoplay::Buy(UpgradePaths path) {
  UpgradeController* upgrades = session_->upgrades();
  const int before = upgrades->ReturnUpgradeLevel(path);
  const float price = upgrades->ReturnCost(path);
  upgrades->UpgradeGivenValue(path);
  if (upgrades->ReturnUpgradeLevel(path) <= before) return;
  ++purchases_.byPath[static_cast<std::size_t>(path)];
  purchases_.log.push_back({engine::Time::Clock(), path, price});
}
