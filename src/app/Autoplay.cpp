/*
 * Plays the game unattended through simulated touches and button clicks, with one decision pass
 * before each frame. While a challenge session exists it takes the whole pass; otherwise new bonus
 * triggers are tapped, then the board, then the cheapest upgrade is tried. Pacing compares the
 * engine clock with the times of the last tap and the last buying attempt, so it follows game
 * time.
 */
#include "app/Autoplay.h"

#include <algorithm>

#include "app/GameSession.h"
#include "framework/managers/CoreManager.h"
#include "game/bonus/BonusBallTrigger.h"
#include "game/challenge/ChallengeSession.h"
#include "game/economy/UpgradeButton.h"
#include "game/board/BoardBallController.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"

using DefaultNamespace::UpgradePaths;

// FindTapPoint reads session_, so session_ must be initialised before tapPoint_. Ordinary board
// taps reuse this one point.
Autoplay::Autoplay(GameSession& session, Settings settings)
    : session_(&session), settings_(settings), tapPoint_(FindTapPoint()) {}

engine::Vector2 Autoplay::FindTapPoint() const {
  // From the middle of the screen downwards, the first point no interface element covers.
  const float x = engine::Screen::Width() * 0.5f;
  // Steps down by 5% of the height: on a screen 1000 high it tries 500, 450, 400 and so on.
  for (float y = engine::Screen::Height() * 0.5f; y > 0; y -= engine::Screen::Height() * 0.05f) {
    const engine::Vector2 point{x, y};
    if (!engine::UiRaycaster::IsOverInterface(session_->engine().scene(), point)) return point;
  }
  // Every point tried was covered, so this settles for the bottom edge without testing it.
  return {x, 1};
}

void Autoplay::BeforeFrame() {
  const double now = engine::Time::Clock();
  if (engine::Ref<ChallengeSession> challenge = ChallengeSession::Instance()) {
    PlayChallenge(*challenge, now);
    return;
  }
  TapNewTriggers();
  if (TapIsDue(now)) {
    session_->engine().touch().Tap(tapPoint_);
    ++taps_;
    lastTap_ = now;
  }
  if (now - lastBuy_ >= settings_.buyInterval) {
    // Stamped before the search, so a pass that finds no button or fails to buy also waits a full
    // interval.
    lastBuy_ = now;
    if (UpgradeButton* cheapest = CheapestPressable()) Buy(*cheapest);
  }
}

void Autoplay::TapNewTriggers() {
  // Entries whose trigger is gone are dropped, so the list does not grow over a long run.
  std::erase_if(tappedTriggers_, [](const engine::Ref<BonusBallTrigger>& t) { return !t; });
  // The scene's index of enabled triggers: only the few on show are looked at.
  session_->engine().scene().ForEachIndexed<BonusBallTrigger>(engine::Scene::IndexOf::Enabled, [this](BonusBallTrigger& trigger) {
    const auto* rect = trigger.GetComponent<engine::RectTransform>();
    if (!rect || trigger.gameObject().IsMarkedForDestroy()) return;
    // A trigger can stay enabled after its tap; without this check it would be tapped again every
    // frame.
    if (std::ranges::any_of(tappedTriggers_, [&](const auto& t) { return t.Get() == &trigger; })) return;
    session_->engine().touch().Tap(rect->ScreenRect().Center());
    tappedTriggers_.emplace_back(&trigger);
    ++taps_;
    // A trigger tap counts in both totals but leaves lastTap_ alone, so it does not delay the next
    // board tap.
    ++triggerTaps_;
  });
}

void Autoplay::PlayChallenge(ChallengeSession& challenge, double now) {
  if (now - lastTap_ < settings_.tapInterval) return;
  if (PressEndScreenButton(challenge)) {
    lastTap_ = now;
    return;
  }
  // Not started: the start screen (or the end screen, whose button is pressed above) is up.
  engine::Ref<Managers::CoreManager> core = Managers::CoreManager::Instance();
  const bool waitingForStart = core && !core->IsGameStarted() && !challenge.CountdownRunning();
  if (!waitingForStart && !challenge.CanDrop()) return;
  // The interface changes between screens, so the free point is looked for at each tap.
  session_->engine().touch().Tap(FindTapPoint());
  ++taps_;
  lastTap_ = now;
}

// True while the end screen is up: its button is pressed once per showing, and the board is not
// tapped behind it.
bool Autoplay::PressEndScreenButton(ChallengeSession& challenge) {
  const Core::UI::EndUIController* end = challenge.endScreen.Get();
  if (!end || !end->IsActive()) {
    // Forgetting the panel once the screen is hidden lets its next showing be pressed again.
    pressedPanel_ = {};
    return false;
  }
  for (engine::GameObject* panel : {end->winPanel.Get(), end->failPanel.Get()}) {
    if (!panel || !panel->ActiveInHierarchy()) continue;
    if (pressedPanel_.Get() == panel) return true;  // pressed; the next level is on its way
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>()) {
      if (!button->Interactable()) continue;
      button->Click();
      pressedPanel_ = panel;
      ++endScreenPresses_;
      return true;
    }
  }
  // The end screen is up but offers no usable button yet: board taps stay held back, and the
  // search repeats after the tap interval.
  return true;
}

bool Autoplay::TapIsDue(double now) const {
  const BoardBallController* supply = session_->supply();
  // With an interval of 0.25 and a last tap at 10.0, the next is due from 10.25, provided a ball
  // is left.
  return supply && supply->CurrentBallCount() > 0 && now - lastTap_ >= settings_.tapInterval;
}

UpgradeButton* Autoplay::CheapestPressable() const {
  UpgradeButton* best = nullptr;
  session_->engine().scene().ForEachIndexed<UpgradeButton>(engine::Scene::IndexOf::Enabled, [&best](UpgradeButton& candidate) {
    const auto* button = candidate.GetComponent<engine::Button>();
    if (!button || !button->Interactable()) return;
    // The strict comparison keeps the first of equal prices: of 30, 20 and 20, the second button
    // wins.
    if (!best || candidate.Cost() < best->Cost()) best = &candidate;
  });
  return best;
}

void Autoplay::Buy(UpgradeButton& upgradeButton) {
  const UpgradeController* upgrades = session_->upgrades();
  auto* button = upgradeButton.GetComponent<engine::Button>();
  if (!upgrades || !button) return;
  const UpgradePaths path = upgradeButton.UpgradePath();
  const int before = upgrades->ReturnUpgradeLevel(path);
  // Read before the click, because a purchase may change the button's cost.
  const float price = upgradeButton.Cost();
  button->Click();
  // Only a raised level proves that the click bought something; otherwise nothing is counted or
  // logged.
  if (upgrades->ReturnUpgradeLevel(path) <= before) return;
  ++purchases_.byPath[static_cast<std::size_t>(path)];
  purchases_.log.push_back({engine::Time::Clock(), path, price});
}
