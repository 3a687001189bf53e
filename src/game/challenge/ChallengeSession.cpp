#include "game/challenge/ChallengeSession.h"

#include <algorithm>
#include <string>

#include "framework/helpers/MoneyFlowController.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/Level.h"
#include "framework/managers/LevelManager.h"
#include "framework/ui/CountDownUI.h"
#include "framework/ui/EndUIController.h"
#include "framework/ui/LoadingScreen.h"
#include "framework/ui/TextController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/challenge/ChallengeLevel.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Finger.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/registry/ComponentRegistry.h"

using Core::UI::LoadingScreen;
using Managers::ActionManager;
using Managers::CoreManager;
using Managers::GameManager;

void ChallengeSession::OnBeforeFirstFrame() {
  engine::Ref<ActionManager> actions = ActionManager::Instance();
  if (!actions) {
    engine::Log::Warning("ChallengeSession on " + gameObject().Name() + ": there is no ActionManager to follow");
    return;
  }
  // Bound to this component: the actions drop the handlers once it is destroyed.
  actions->OnNewLevelLoaded.Add(this, &ChallengeSession::LevelLoaded);
  actions->OnLevelChanged.Add(this, &ChallengeSession::LevelChanging);
  actions->OnGameStarted.Add(this, &ChallengeSession::GameStarted);
  actions->OnGameWin.Add(this, &ChallengeSession::PayWin);
  touch_ = &engine::Engine::Current()->touch();
  touch_->FingerTap.Add(this, &ChallengeSession::OnTap);
}

void ChallengeSession::OnDestroy() {
  if (touch_) touch_->FingerTap.Remove(this, &ChallengeSession::OnTap);
  touch_ = nullptr;
}

int ChallengeSession::Goal() const { return rules_ ? rules_->moneyGoal : 0; }

bool ChallengeSession::CanDrop() const {
  engine::Ref<CoreManager> core = CoreManager::Instance();
  return core && core->IsGameStarted() && ready_ && !changing_ && ballsLeft_ > 0;
}

void ChallengeSession::LevelLoaded() {
  ClearFlights();
  ready_ = false;
  changing_ = false;
  if (countdown_) engine::Destroy(countdown_.Get());
  countdown_ = {};
  rules_ = {};
  engine::Ref<Managers::LevelManager> levels = Managers::LevelManager::Instance();
  if (levels && levels->ActiveLevel()) rules_ = levels->ActiveLevel()->gameObject().GetComponent<ChallengeLevel>();
  if (!rules_) engine::Log::Warning("The loaded level has no ChallengeLevel: it gives no balls");
  ballsLeft_ = rules_ ? rules_->balls : 0;
  if (engine::Ref<GameManager> game = GameManager::Instance()) game->SetLevelMoney(0);
  if (goalText) goalText->UpdateText(Goal());
  ShowCounts();
  if (engine::Ref<LoadingScreen> loading = LoadingScreen::Instance()) loading->FadeOut();
}

// A change that did not come through the buttons (a debug jump) covers the board too.
void ChallengeSession::LevelChanging(int /*level*/) {
  if (engine::Ref<LoadingScreen> loading = LoadingScreen::Instance()) loading->FadeIn();
}

void ChallengeSession::GameStarted() {
  ready_ = false;
  if (countdown_) engine::Destroy(countdown_.Get());
  countdown_ = {};
  if (!countdownTemplate || !countdownParent) {
    CountdownFinished();  // no count-down authored: play at once
    return;
  }
  engine::GameObject& shown = countdownTemplate->Instantiate(*countdownParent);
  countdown_ = &shown;
  auto* countdown = shown.GetComponentInChildren<Core::UI::CountDownUI>();
  if (!countdown) {
    engine::Log::Warning("The count-down template has no CountDownUI: play starts at once");
    CountdownFinished();
    return;
  }
  countdown->onCountDownFinished.AddListener([self = engine::Ref<ChallengeSession>(this)] {
    if (self) self->CountdownFinished();
  });
}

void ChallengeSession::CountdownFinished() {
  ready_ = true;
  // The play screen's money texts start listening when the screen first shows: tell them the
  // level money once more, so the total shows before the first catch.
  if (engine::Ref<GameManager> game = GameManager::Instance()) game->SetLevelMoney(game->LevelMoney());
  if (countdown_) engine::Destroy(countdown_.Get());
  countdown_ = {};
}

void ChallengeSession::OnTap(const engine::Finger& finger) {
  if (finger.isOverGui || !CanDrop()) return;
  DropBall();
}

void ChallengeSession::DropBall() {
  if (!ballTemplate) {
    engine::Log::Error("ChallengeSession on " + gameObject().Name() + " has no ballTemplate: no ball is dropped");
    return;
  }
  const engine::Vector3 at = dropPoint ? dropPoint->transform().Position() : transform().Position();
  engine::GameObject& ball = engine::Engine::Current()->pool().Spawn(*ballTemplate, at, engine::Quaternion::Identity());
  // A pooled ball keeps what it had when it left: make it fall afresh.
  if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  if (auto* circle = ball.GetComponentInChildren<engine::CircleCollider2D>()) circle->SetEnabled(true);
  flights_.push_back({&ball, engine::Time::Clock()});
  --ballsLeft_;
  ShowCounts();
  // The game's hub, where the scene has one, punches the drop point.
  if (engine::Ref<NoTemplateActionManager> hub = NoTemplateActionManager::Instance()) hub->OnBallDropped.Raise(ballsLeft_);
}

bool ChallengeSession::Caught(engine::GameObject& ball, int value) {
  const auto flight = std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.ball.Get() == &ball; });
  if (flight == flights_.end()) return false;
  flights_.erase(flight);
  TakeOffBoard(ball);
  engine::Ref<GameManager> game = GameManager::Instance();
  engine::Ref<CoreManager> core = CoreManager::Instance();
  if (!game || !core || !core->IsGameStarted()) return true;
  game->SetLevelMoney(game->LevelMoney() + value);
  if (game->LevelMoney() >= Goal()) Win();
  return true;
}

void ChallengeSession::Win() { CoreManager::Instance()->WinGame(); }

// Any win pays, also one called from a debug control or a script.
void ChallengeSession::PayWin() {
  engine::Ref<GameManager> game = GameManager::Instance();
  engine::Ref<CoreManager> core = CoreManager::Instance();
  if (!game || !core) return;
  const int paid = game->LevelMoney();
  // The level money moves into the saved money in one step, so the total shown never counts
  // it twice and a quit right after the win loses none of it.
  game->SetLevelMoney(0);
  core->EarnMoney(paid);
  if (rewardText) rewardText->UpdateText(paid);
  if (coinFlow) coinFlow->Burst(dropPoint ? dropPoint->transform().Position() : transform().Position(), coinsPerWin);
}

void ChallengeSession::OnFrame() {
  DropFlightsThatLeftTheBoard();
  CheckLoss();
  MoveCameraFocus();
}

void ChallengeSession::MoveCameraFocus() {
  if (!cameraFocus) return;
  engine::Vector3 at = cameraFocus->transform().Position();
  const float goal = ready_ && dropPoint ? dropPoint->transform().Position().x : 0.f;
  const float share = std::clamp(focusSpeed * engine::Time::Delta(), 0.f, 1.f);
  at.x += (goal - at.x) * share;
  cameraFocus->transform().SetPosition(at);
}

void ChallengeSession::DropFlightsThatLeftTheBoard() {
  const double now = engine::Time::Clock();
  for (auto it = flights_.begin(); it != flights_.end();) {
    engine::GameObject* ball = it->ball.Get();
    const bool gone = !ball || !ball->ActiveSelf();
    const bool lost = !gone && (ball->transform().Position().y < lostBelowY || now - it->droppedAt > ballLifetime);
    if (lost) TakeOffBoard(*ball);
    if (gone || lost) {
      it = flights_.erase(it);
    } else {
      ++it;
    }
  }
}

void ChallengeSession::CheckLoss() {
  engine::Ref<CoreManager> core = CoreManager::Instance();
  if (!core || !core->IsGameStarted() || !ready_ || ballsLeft_ > 0 || !flights_.empty()) return;
  engine::Ref<GameManager> game = GameManager::Instance();
  if (game && game->LevelMoney() >= Goal()) return;
  core->LostGame();
}

void ChallengeSession::TakeOffBoard(engine::GameObject& ball) { engine::Engine::Current()->pool().Despawn(ball); }

void ChallengeSession::ClearFlights() {
  for (Flight& flight : flights_)
    if (flight.ball && flight.ball->ActiveSelf()) TakeOffBoard(*flight.ball);
  flights_.clear();
}

void ChallengeSession::ShowCounts() {
  if (ballsText) ballsText->UpdateText(ballsLeft_);
}

void ChallengeSession::GoNext() {
  if (!changing_) StartRoutine(FadeThenChange(true));
}

void ChallengeSession::GoRestart() {
  if (!changing_) StartRoutine(FadeThenChange(false));
}

engine::Routine ChallengeSession::FadeThenChange(bool next) {
  changing_ = true;
  if (engine::Ref<LoadingScreen> loading = LoadingScreen::Instance()) {
    loading->FadeIn();
    co_await engine::WaitSeconds{loading->fadeDuration};
    // A level that loaded meanwhile (a debug jump or reset) is where play goes on: moving on
    // from it as well would skip a level.
    if (!changing_) co_return;
  }
  if (!endScreen) {
    engine::Log::Warning("ChallengeSession on " + gameObject().Name() + " has no endScreen: the level stays");
    changing_ = false;
    co_return;
  }
  if (next) {
    endScreen->NextLevel();
  } else {
    endScreen->RestartLevel();
  }
  // A level that loads clears the flag and lifts the screen at once. Still set, the change was
  // refused (play had started again) or found no level: lift the screen here, or it covers the
  // board for good with every button dead.
  if (!changing_) co_return;
  changing_ = false;
  if (engine::Ref<LoadingScreen> loading = LoadingScreen::Instance()) loading->FadeOut();
}

void ChallengeSession::Register(engine::ComponentRegistry& registry) {
  registry.Register<ChallengeSession>("ChallengeSession")
      .Field("ballTemplate", &ChallengeSession::ballTemplate)
      .Field("dropPoint", &ChallengeSession::dropPoint)
      .Field("countdownTemplate", &ChallengeSession::countdownTemplate)
      .Field("countdownParent", &ChallengeSession::countdownParent)
      .Field("endScreen", &ChallengeSession::endScreen)
      .Field("ballsText", &ChallengeSession::ballsText)
      .Field("goalText", &ChallengeSession::goalText)
      .Field("rewardText", &ChallengeSession::rewardText)
      .Field("coinFlow", &ChallengeSession::coinFlow)
      .Field("cameraFocus", &ChallengeSession::cameraFocus)
      .Field("focusSpeed", &ChallengeSession::focusSpeed).Range(0, 100)
      .Field("coinsPerWin", &ChallengeSession::coinsPerWin).Range(0, 500)
      .Field("ballLifetime", &ChallengeSession::ballLifetime).Range(1, 600)
      .Field("lostBelowY", &ChallengeSession::lostBelowY).Range(-10000, 10000)
      .Operation("GoNext", &ChallengeSession::GoNext)
      .Operation("GoRestart", &ChallengeSession::GoRestart);
}
