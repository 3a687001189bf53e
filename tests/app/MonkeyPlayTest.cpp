// Hostile play of the shipped game: a seeded monkey taps, drags and presses with many fingers at
// once, at random places and paces (several taps a frame), presses the upgrade buttons at every
// moment (also in the frame a board changes), taps the falling triggers (also as they expire),
// lets taps hit the scene buttons that swap scenes, reloads the main scene mid-flight, changes
// the time scale and feeds frames of every length (0, tiny, a second, NaN, a long pause, a
// billion seconds). After every frame the game's invariants must hold: no error is logged; the
// wallet is a finite number that moves only by a catcher's pay or an upgrade's price; every
// normal ball out of the supply is a ball in play (none lost, none counted twice) and none stays
// put in mid-air; boards that were replaced are gone once their shrink is over; prices follow
// the stored levels; an offered bonus can still be taken; in the Challenges mode no level has
// more balls out than it gives and no money count is negative. After each round the taps stop,
// every ball must come home, every catcher of the board on show must still pay and send its
// ball home, and every gate must still add bonus balls.
//
// PEGFALL_MONKEY_ROUNDS runs a longer campaign (the suite runs a few rounds), PEGFALL_MONKEY_SEED
// replays one round; PEGFALL_MONKEY_HOURS sets the game time of each long session (the suite
// plays a quarter of an hour) and PEGFALL_MONKEY_ROUNDS their number of seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/MainSceneFixture.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "game/challenge/ChallengeLevel.h"
#include "game/challenge/ChallengeSession.h"
#include "game/board/BallCatcher.h"
#include "game/board/BallMultiplier.h"
#include "game/board/BallSpawner.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/ReruzuBoard.h"
#include "game/bonus/BonusBallTrigger.h"
#include "game/bonus/BonusTimeManager.h"
#include "game/bonus/CatcherBonusPoint.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Key.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

using DefaultNamespace::UpgradePaths;
constexpr std::array kPaths{UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income};

int RoundsFromEnvironment(int fallback) {
  const char* text = std::getenv("PEGFALL_MONKEY_ROUNDS");
  return text ? std::max(1, std::atoi(text)) : fallback;
}

// Checks that the wallet moves only by the game's rules. Every MoneyChanged that changes the
// total is either an earning (MoneyGained with the same total follows, and the step is the pay
// of a catcher in the scene or an amount the monkey earned itself) or a purchase (no MoneyGained,
// and the step is the price of one of the paths at that moment); the stored wallet always equals
// the last total announced.
class MoneyLedger {
 public:
  void Attach(GameSession& game) {
    game_ = &game;
    hub_ = game.hub();
    last_ = hub_->newMoney();
    for (UpgradePaths path : kPaths) levelsAtAttach_[static_cast<std::size_t>(path)] = game.upgrades()->ReturnUpgradeLevel(path);
    spends_ = 0;
    hub_->MoneyChanged.Add([this](float total) { Changed(total); });
    hub_->MoneyGained.Add([this](float total) { Gained(total); });
  }
  bool AttachedTo(const NoTemplateActionManager* hub) const { return hub_.Get() == hub && hub; }
  void WillEarn(float amount) { injected_ = amount; }

  // At the end of a frame: a change no MoneyGained followed was a purchase.
  void EndOfFrame(std::vector<std::string>& faults) {
    ResolveAsSpend();
    faults.insert(faults.end(), faults_.begin(), faults_.end());
    faults_.clear();
    if (!hub_) return;
    const float stored = hub_->newMoney();
    if (!std::isfinite(stored) || stored < 0) faults.push_back("the wallet holds " + std::to_string(stored));
    if (stored != last_)
      faults.push_back("the wallet holds " + std::to_string(stored) + " but the last MoneyChanged said " +
                       std::to_string(last_));
    int levelsGained = 0;
    for (UpgradePaths path : kPaths)
      levelsGained += game_->upgrades()->ReturnUpgradeLevel(path) - levelsAtAttach_[static_cast<std::size_t>(path)];
    if (levelsGained != spends_)
      faults.push_back(std::to_string(spends_) + " purchases were paid for but the levels rose by " +
                       std::to_string(levelsGained));
  }

 private:
  struct Pending {
    float from = 0, to = 0;
    bool anEarning = false, aPrice = false;
  };

  void Changed(float total) {
    ResolveAsSpend();
    if (!std::isfinite(total)) faults_.push_back("MoneyChanged raised with " + std::to_string(total));
    if (total != last_) pending_ = Pending{last_, total, IsAnEarning(last_, total), IsAPrice(last_, total)};
    last_ = total;
  }
  void Gained(float total) {
    if (pending_ && pending_->to == total) {
      if (!pending_->anEarning)
        faults_.push_back("an earning took the wallet from " + std::to_string(pending_->from) + " to " +
                          std::to_string(total) + ", which no catcher pays");
      pending_.reset();
      injected_.reset();
    } else if (total != last_) {
      faults_.push_back("MoneyGained(" + std::to_string(total) + ") after MoneyChanged(" + std::to_string(last_) + ")");
    }
  }
  void ResolveAsSpend() {
    if (!pending_) return;
    if (!pending_->aPrice)
      faults_.push_back("the wallet went from " + std::to_string(pending_->from) + " to " + std::to_string(pending_->to) +
                        " without an earning, and no upgrade costs the difference");
    ++spends_;
    pending_.reset();
  }
  bool IsAnEarning(float from, float to) const {
    if (injected_ && from + *injected_ == to) return true;
    for (BallCatcher* catcher : game_->engine().scene().FindComponents<BallCatcher>())
      if (from + catcher->CurrentMoneyAmount() == to) return true;
    return false;
  }
  bool IsAPrice(float from, float to) const {
    return std::ranges::any_of(kPaths, [&](UpgradePaths path) { return from - game_->upgrades()->ReturnCost(path) == to; });
  }

  GameSession* game_ = nullptr;
  engine::Ref<NoTemplateActionManager> hub_;
  float last_ = 0;
  std::optional<Pending> pending_;
  std::optional<float> injected_;
  std::array<int, 3> levelsAtAttach_{};
  int spends_ = 0;
  std::vector<std::string> faults_;
};

// Errors the framework logs by design when a player does what the monkey does. A level loaded
// again under the start screen shows it once more, and each showing adds its finger-down
// handler again, so the finger that starts play also tries to start it a second time. Fingers
// of one frame that press the end screen's button and start the next level on the board leave
// the button's later presses refused: play is on.
bool IsAskedFor(const std::string& error) {
  return error == "Game is already started. You can not start the game after it is started already" ||
         error == Managers::CoreManager::kLevelDuringPlay;
}

// Active objects carrying the tag: for "Ball", the normal balls in play (falling, or riding a
// route with the collider off).
int ActiveTagged(engine::Scene& scene, std::string_view tag) {
  int count = 0;
  for (engine::Collider2D* collider : scene.FindComponents<engine::Collider2D>())
    count += collider->gameObject().CompareTag(tag) && collider->gameObject().ActiveInHierarchy();
  return count;
}

// Where the balls in play are and how they move, for a report.
std::string StrayBalls(engine::Scene& scene) {
  std::ostringstream out;
  for (engine::Collider2D* collider : scene.FindComponents<engine::Collider2D>()) {
    engine::GameObject& ball = collider->gameObject();
    if (!ball.CompareTag("Ball") || !ball.ActiveInHierarchy()) continue;
    const engine::Rigidbody2D* body = collider->AttachedRigidbody();
    const engine::Vector3 at = ball.transform().Position();
    out << "; ball at (" << at.x << ", " << at.y << ")";
    if (body) out << " moving (" << body->Velocity().x << ", " << body->Velocity().y << ")" << (body->IsKinematic() ? " kinematic" : "");
    out << (collider->Enabled() ? "" : " collider off");
  }
  return out.str();
}

// The monkey itself: what it does before a frame, and how long that frame lasts.
class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  void BeforeFrame(GameSession& game, MoneyLedger& ledger, bool sceneLoads = true) {
    engine::Engine& engine = game.engine();
    TapAnywhere(engine);
    if (Chance(0.15)) Fingers(engine);
    if (Chance(0.12)) PressUpgradeButtons(engine);
    if (Chance(0.4)) TapTriggers(engine);
    if (Chance(0.02)) engine.keyboard().SetKey(static_cast<engine::Key>(Uniform(0, engine::kKeyCount - 1)), Chance(0.5));
    Chords(engine);
    if (Chance(0.004) && game.hub() && ledger.AttachedTo(game.hub())) {
      const float amount = std::pow(10.f, static_cast<float>(Uniform(0, 7)));
      ledger.WillEarn(amount);
      game.hub()->EarnMoney(amount);
    }
    if (Chance(0.003)) engine::Time::SetScale(Pick<float>({0.f, 0.5f, 1.f, 1.f, 3.f}));
    if (sceneLoads && Chance(0.0015)) engine.LoadScene(Pick<int>({GameSession::kMainSceneIndex, GameSession::kMainSceneIndex, 2}));
  }

  float FrameDelta() {
    const double roll = Real(0, 1);
    if (roll < 0.70) return 1.f / 60.f;
    if (roll < 0.76) return 0.f;
    if (roll < 0.81) return 1e-6f;
    if (roll < 0.86) return 0.1f;
    if (roll < 0.90) return 1.f;
    if (roll < 0.92) return 5.f;
    if (roll < 0.925) return 300.f;  // a pause, then the frame after it
    if (roll < 0.93) return 1e9f;    // a phone asleep for years
    if (roll < 0.94) return std::numeric_limits<float>::quiet_NaN();
    if (roll < 0.95) return -1.f;
    return Pick<float>({1.f / 240.f, 1.f / 30.f, 0.25f});
  }

 private:
  bool Chance(double p) { return Real(0, 1) < p; }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename T>
  T Pick(std::initializer_list<T> choices) {
    return *(choices.begin() + Uniform(0, static_cast<int>(choices.size()) - 1));
  }
  engine::Vector2 AnyPoint() {
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    return {static_cast<float>(Real(-0.05 * w, 1.05 * w)), static_cast<float>(Real(-0.05 * h, 1.05 * h))};
  }

  // Bursts of taps, up to a few hundred a second.
  void TapAnywhere(engine::Engine& engine) {
    const int taps = Pick<int>({0, 0, 0, 1, 1, 2, 3, 8});
    for (int i = 0; i < taps; ++i) engine.touch().Tap(AnyPoint());
  }
  // Fingers that go down, drag and come off, several at once; a finger may come off in the
  // frame it went down.
  void Fingers(engine::Engine& engine) {
    if (down_.size() < 5 && Chance(0.6)) {
      const std::int64_t id = nextFinger_++;
      engine.touch().PressFinger(id, AnyPoint());
      down_.push_back(id);
      if (Chance(0.3)) {
        engine.touch().ReleaseFinger(id);
        down_.pop_back();
      }
    }
    for (std::int64_t id : down_)
      if (Chance(0.5)) engine.touch().MoveFinger(id, AnyPoint());
    if (!down_.empty() && Chance(0.4)) {
      const std::size_t which = static_cast<std::size_t>(Uniform(0, static_cast<int>(down_.size()) - 1));
      engine.touch().ReleaseFinger(down_[which]);
      down_.erase(down_.begin() + static_cast<std::ptrdiff_t>(which));
    }
  }
  // The diagnostics' chords (LeftShift with S, D or F), one step a frame: they show and hide
  // the statistics overlay, the debug panel and the finger marker, which the taps then hit.
  void Chords(engine::Engine& engine) {
    if (chordStep_ == 0 && !Chance(0.01)) return;
    if (chordStep_ == 0) chordKey_ = Pick<engine::Key>({engine::Key::S, engine::Key::D, engine::Key::F});
    const std::pair<engine::Key, bool> steps[] = {
        {engine::Key::LeftShift, true}, {chordKey_, true}, {chordKey_, false}, {engine::Key::LeftShift, false}};
    engine.keyboard().SetKey(steps[chordStep_].first, steps[chordStep_].second);
    chordStep_ = (chordStep_ + 1) % 4;
  }
  // Presses on the upgrade buttons: taps on them (the player's way, several in one frame) and
  // clicks of the button itself, whatever it shows.
  void PressUpgradeButtons(engine::Engine& engine) {
    for (UpgradeButton* upgrade : engine.scene().FindComponents<UpgradeButton>()) {
      if (Chance(0.5)) continue;
      if (const auto* rect = upgrade->GetComponent<engine::RectTransform>(); rect && Chance(0.5)) {
        for (int i = Pick<int>({1, 1, 3}); i > 0; --i) engine.touch().Tap(rect->ScreenRect().Center());
      } else if (auto* button = upgrade->GetComponent<engine::Button>()) {
        button->Click();
      }
    }
  }
  // Taps on the falling triggers, more than once, also in the frame they expire.
  void TapTriggers(engine::Engine& engine) {
    for (BonusBallTrigger* trigger : engine.scene().FindComponents<BonusBallTrigger>())
      if (const auto* rect = trigger->GetComponent<engine::RectTransform>())
        for (int i = Pick<int>({1, 2}); i > 0; --i) engine.touch().Tap(rect->ScreenRect().Center());
  }

  std::mt19937_64 random_;
  int chordStep_ = 0;
  engine::Key chordKey_ = engine::Key::S;
  std::vector<std::int64_t> down_;
  std::int64_t nextFinger_ = 1000;
};

// What must hold after any frame of the Challenges mode: the balls in hand and in flight are
// never more than the level gives, and no money count goes below zero.
void CheckChallenge(std::vector<std::string>& faults) {
  const engine::Ref<ChallengeSession> play = ChallengeSession::Instance();
  if (!play || !play->Rules()) return;
  const int given = play->Rules()->balls;
  if (play->BallsLeft() < 0 || play->BallsInFlight() < 0 || play->BallsLeft() + play->BallsInFlight() > given)
    faults.push_back(std::to_string(play->BallsLeft()) + " balls in hand and " + std::to_string(play->BallsInFlight()) +
                     " in flight of the " + std::to_string(given) + " the level gives");
  if (const auto core = Managers::CoreManager::Instance(); core && core->Money() < 0)
    faults.push_back("the framework's money is " + std::to_string(core->Money()));
  if (const auto levelMoney = Managers::GameManager::Instance(); levelMoney && levelMoney->LevelMoney() < 0)
    faults.push_back("the level money is " + std::to_string(levelMoney->LevelMoney()));
}

// What must hold after any frame of the main scene.
class Invariants {
 public:
  void Check(GameSession& game, std::vector<std::string>& faults) {
    engine::Scene& scene = game.engine().scene();
    BoardBallController* supply = game.supply();
    if (!supply) return;
    const int out = supply->totalBallCount() - supply->CurrentBallCount();
    if (const int inPlay = ActiveTagged(scene, "Ball"); out != inPlay)
      faults.push_back(std::to_string(out) + " balls are out of the supply but " + std::to_string(inPlay) + " are in play");
    if (supply->CurrentBallCount() < 0 || out < 0)
      faults.push_back("the supply holds " + std::to_string(supply->CurrentBallCount()) + " of " +
                       std::to_string(supply->totalBallCount()));
    CheckStill(scene, faults);
    CheckBoards(game, faults);
    CheckPrices(game, faults);
    CheckOffer(scene, faults);
  }

 private:
  // A falling ball does not stop in mid-air: a dynamic ball that has not moved for 10 s of
  // stepped physics is stuck.
  void CheckStill(engine::Scene& scene, std::vector<std::string>& faults) {
    const double stepped = std::min<double>(engine::Time::Delta(), engine::Engine::kMaxFixedStepsPerFrame * engine::Time::FixedDelta());
    std::vector<Still> next;
    for (engine::Collider2D* collider : scene.FindComponents<engine::Collider2D>()) {
      engine::GameObject& ball = collider->gameObject();
      const engine::Rigidbody2D* body = collider->AttachedRigidbody();
      if (!ball.CompareTag("Ball") || !ball.ActiveInHierarchy() || !body || body->IsKinematic()) continue;
      const engine::Vector3 at = ball.transform().Position();
      auto known = std::ranges::find_if(still_, [&](const Still& s) { return s.ball.Get() == &ball; });
      double time = 0;
      if (known != still_.end() && known->at.x == at.x && known->at.y == at.y) time = known->time + stepped;
      if (time > 10)
        faults.push_back("a ball has not moved from (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                         ") for 10 s, moving (" + std::to_string(body->Velocity().x) + ", " + std::to_string(body->Velocity().y) +
                         ")" + (collider->Enabled() ? "" : " with its collider off") + (body->InSimulation() ? "" : " out of the simulation"));
      next.push_back({engine::Ref<engine::GameObject>(&ball), at, time > 10 ? 0 : time});
    }
    still_ = std::move(next);
  }
  struct Still {
    engine::Ref<engine::GameObject> ball;
    engine::Vector3 at;
    double time = 0;
  };
  std::vector<Still> still_;

  // A replaced board shrinks for its scaleTime and is gone; every catcher sits on a board.
  void CheckBoards(GameSession& game, std::vector<std::string>& faults) {
    const double now = engine::Time::Clock();
    const engine::GameObject* current = game.boards()->CurrentlyActiveBoard();
    std::erase_if(retired_, [](const Retired& r) { return !r.board; });
    for (ReruzuBoard* board : game.engine().scene().FindComponents<ReruzuBoard>()) {
      if (&board->gameObject() == current) continue;
      auto known = std::ranges::find_if(retired_, [&](const Retired& r) { return r.board.Get() == &board->gameObject(); });
      if (known == retired_.end()) retired_.push_back({engine::Ref<engine::GameObject>(&board->gameObject()), now});
      else if (now > known->since + 0.5 + 0.05)
        faults.push_back("board '" + board->gameObject().Name() + "' was replaced " + std::to_string(now - known->since) +
                         " s ago and is still there");
    }
    if (!current) faults.push_back("no board is on show");
  }
  void CheckPrices(GameSession& game, std::vector<std::string>& faults) {
    const UpgradeController& upgrades = *game.upgrades();
    const int board = upgrades.ReturnUpgradeLevel(UpgradePaths::Board);
    if (board < 1 || board > static_cast<int>(game.boards()->BoardCount()))
      faults.push_back("the Board level is " + std::to_string(board));
    if (game.supply()->totalBallCount() != 1 + upgrades.ReturnUpgradeLevel(UpgradePaths::Ball))
      faults.push_back("a supply of " + std::to_string(game.supply()->totalBallCount()) + " at Ball level " +
                       std::to_string(upgrades.ReturnUpgradeLevel(UpgradePaths::Ball)));
    for (const PachinkoUpgrade& record : upgrades.pachinkoUpgrades) {
      const int level = upgrades.ReturnUpgradeLevel(record.path);
      const float price = record.startingValue * std::pow(record.multiplier, static_cast<float>(level - 1));
      if (upgrades.ReturnCost(record.path) != price)
        faults.push_back(std::string(DefaultNamespace::NameOf(record.path)) + " costs " +
                         std::to_string(upgrades.ReturnCost(record.path)) + " at level " + std::to_string(level));
    }
  }
  // While an offer waits (no bonus running), exactly one catcher of the board on show carries it.
  void CheckOffer(engine::Scene& scene, std::vector<std::string>& faults) {
    const CatcherBonusPoint* point = scene.FindComponent<CatcherBonusPoint>();
    const BonusTimeManager* timer = scene.FindComponent<BonusTimeManager>();
    if (!point || !timer || !point->IsAnyCatcherUpgraded() || timer->IsCurrentOnBonusTime()) return;
    int offered = 0;
    for (const engine::Ref<BallCatcher>& catcher : point->BallCatchers()) offered += catcher && catcher->doesHaveUpgrade;
    if (offered != 1) faults.push_back("an offer waits but " + std::to_string(offered) + " catchers of the board carry one");
  }

  struct Retired {
    engine::Ref<engine::GameObject> board;
    double since = 0;
  };
  std::vector<Retired> retired_;
};

class MonkeyPlayTest : public scene_testing::MainScene {
 protected:
  ~MonkeyPlayTest() override { engine::Time::SetScale(1); }

  // One round: `frames` frames of the monkey from a session on this fixture's data folder.
  void PlayRound(std::uint64_t seed, int frames) {
    GameSession& game = StartSession(GameSession::Entry::Boot, seed);
    Monkey monkey(seed);
    MoneyLedger ledger;
    Invariants invariants;
    for (int frame = 0; frame < frames && faults_.empty(); ++frame) {
      if (game.hub() && !ledger.AttachedTo(game.hub())) {
        ledger = MoneyLedger();
        ledger.Attach(game);
      }
      monkey.BeforeFrame(game, ledger);
      game.engine().Frame(monkey.FrameDelta());
      for (const std::string& error : log_.Errors())
        if (!IsAskedFor(error)) faults_.push_back("error logged in scene " + game.engine().scene().Name() + ": " + error);
      log_.Clear();
      if (game.InMainScene() && game.hub() && ledger.AttachedTo(game.hub())) {  // a new main scene: from the next frame
        ledger.EndOfFrame(faults_);
        invariants.Check(game, faults_);
      }
      CheckChallenge(faults_);
      if (!faults_.empty()) faults_.push_back("in round " + std::to_string(seed) + " at frame " + std::to_string(frame));
    }
    engine::Time::SetScale(1);
    if (faults_.empty()) SettleAndTryEveryCatcher(game, ledger, invariants, seed);
  }

  // The taps stop: every ball comes home, then a ball dropped straight onto each catcher of the
  // board on show is paid for and comes home too.
  void SettleAndTryEveryCatcher(GameSession& game, MoneyLedger& ledger, Invariants& invariants, std::uint64_t seed) {
    const std::string round = " (round " + std::to_string(seed) + ")";
    game.engine().keyboard().ReleaseAll();
    game.RunFrames(3);  // what the monkey asked for last (a tap's release, a scene load) is carried out
    if (!game.InMainScene()) {
      game.engine().LoadScene(GameSession::kMainSceneIndex);
      game.RunFrames(3);
    }
    if (!game.hub() || !game.supply()) {
      faults_.push_back("the main scene did not come back" + round);
      return;
    }
    if (!ledger.AttachedTo(game.hub())) {
      ledger = MoneyLedger();
      ledger.Attach(game);
    }
    BoardBallController& supply = *game.supply();
    if (!RunUntil([&] { return supply.CurrentBallCount() == supply.totalBallCount(); }, 120))
      faults_.push_back(std::to_string(supply.CurrentBallCount()) + " of " + std::to_string(supply.totalBallCount()) +
                        " balls came home" + round + StrayBalls(game.engine().scene()));
    std::size_t& gains = gainsSeen_;
    game.hub()->MoneyGained.Add([this](float) { ++gainsSeen_; });
    auto* spawner = game.supply()->GetComponent<BallSpawner>();
    engine::GameObject* dropPoint = spawner->SpawnPosition();
    const engine::GameObject* board = game.boards()->CurrentlyActiveBoard();
    for (BallCatcher* catcher : board->GetComponentsInChildren<BallCatcher>()) {
      const engine::Ref<BallCatcher> alive(catcher);
      const std::size_t gainsBefore = gains;
      const bool offered = catcher->doesHaveUpgrade;
      dropPoint->transform().SetPosition(catcher->transform().Position() + engine::Vector3{0, 0.4f, 0});
      spawner->CreateBall();
      const bool caught = RunUntil([&] { return gains > gainsBefore || (offered && alive && !alive->doesHaveUpgrade); }, 5);
      if (!caught) faults_.push_back("catcher '" + catcher->gameObject().Name() + "' did not pay for a ball" + round);
      if (!RunUntil([&] { return supply.CurrentBallCount() == supply.totalBallCount(); }, 10))
        faults_.push_back("the ball caught by '" + catcher->gameObject().Name() + "' did not come home" + round);
      ledger.EndOfFrame(faults_);
      invariants.Check(game, faults_);
    }
    // A ball dropped into each gate adds bonus balls.
    for (BallMultiplier* gate : board->GetComponentsInChildren<BallMultiplier>()) {
      const int before = ActiveTagged(game.engine().scene(), "BonusBall");
      dropPoint->transform().SetPosition(gate->transform().Position());
      spawner->CreateBall();
      if (!RunUntil([&] { return ActiveTagged(game.engine().scene(), "BonusBall") > before; }, 2))
        faults_.push_back("gate '" + gate->gameObject().Name() + "' added no bonus ball" + round);
      RunUntil([&] { return supply.CurrentBallCount() == supply.totalBallCount(); }, 10);
    }
    for (const std::string& error : log_.Errors()) faults_.push_back("error logged: " + error + round);
  }

  std::vector<std::string> faults_;
  std::size_t gainsSeen_ = 0;  // MoneyGained raised by the hub of the settling scene
};

std::string Listed(const std::vector<std::string>& faults) {
  std::ostringstream out;
  for (std::size_t i = 0; i < faults.size() && i < 12; ++i) out << "\n  " << faults[i];
  return out.str();
}

TEST_F(MonkeyPlayTest, TheGameKeepsItsInvariantsUnderRandomTapsPurchasesSceneChangesAndFrameTimes) {
  const char* replay = std::getenv("PEGFALL_MONKEY_SEED");
  const int rounds = replay ? 1 : RoundsFromEnvironment(3);
  for (int round = 0; round < rounds && faults_.empty(); ++round) {
    const std::uint64_t seed = replay ? std::strtoull(replay, nullptr, 10) : 100 + static_cast<std::uint64_t>(round);
    PlayRound(seed, 1800);
    CloseSession();
  }
  EXPECT_TRUE(faults_.empty()) << Listed(faults_);
}

// The boot scene and the 3D sandbox under the monkey: taps, fingers, keys, time scales and
// frames of every length must log no error, and the sandbox,
// whose spawner makes crates without end, must not grow: its crates leave as they come.
TEST_F(MonkeyPlayTest, TheBootAndTheSandboxSurviveTheMonkey) {
  struct Case {
    const char* scene;
    int frames;
  };
  for (const Case& c : {Case{"Boot", 600}, Case{"Sandbox", 3000}}) {
    SCOPED_TRACE(c.scene);
    CloseSession();
    GameSession game(GameSession::Options{Assets(), DataFolder(), 41});
    std::string error;
    ASSERT_TRUE(c.scene == std::string("Boot") ? game.Open(error) : game.OpenScene(c.scene, error)) << error;
    Monkey monkey(41);
    MoneyLedger ledger;  // never attached: the monkey earns nothing here
    std::size_t halfway = 0;
    for (int frame = 0; frame < c.frames && faults_.empty(); ++frame) {
      monkey.BeforeFrame(game, ledger, /*sceneLoads=*/false);
      game.engine().Frame(monkey.FrameDelta());
      for (const std::string& logged : log_.Errors()) {
        if (!IsAskedFor(logged)) faults_.push_back("error logged in scene " + game.engine().scene().Name() + ": " + logged);
      }
      log_.Clear();
      if (frame == c.frames / 2) halfway = game.engine().scene().ObjectCount();
    }
    engine::Time::SetScale(1);
    if (game.engine().scene().Name() == "Sandbox" && halfway > 0) {
      EXPECT_LE(game.engine().scene().ObjectCount(), halfway + halfway / 4) << "from " << halfway << " objects halfway";
    }
  }
  EXPECT_TRUE(faults_.empty()) << Listed(faults_);
}

// Objects of the scene carrying the tag, pooled (idle) or in play.
int TaggedObjects(engine::Scene& scene, std::string_view tag) {
  int count = 0;
  scene.ForEachIndexed<engine::Collider2D>(engine::Scene::IndexOf::Live, [&](engine::Collider2D& collider) {
    count += collider.gameObject().CompareTag(tag);
  });
  return count;
}

// Long sessions: the autoplayer tapping and buying through hours of game time in frames of a
// fifth of a second each (a phone that stalls, again and again; its taps still last less than a
// tap may). The invariants hold
// after every frame, and the scene does not grow: the pool never holds more balls than the
// supply has ever had out at once, and the objects besides the pool stay as many as at the start.
TEST_F(MonkeyPlayTest, HoursOfAutoplayInLongFramesKeepTheInvariantsAndTheSceneBounded) {
  const char* hoursText = std::getenv("PEGFALL_MONKEY_HOURS");
  const double hours = hoursText ? std::atof(hoursText) : 0.25;
  const int seeds = RoundsFromEnvironment(1);
  for (int round = 0; round < seeds && faults_.empty(); ++round) {
    CloseSession();
    std::filesystem::remove_all(DataFolder());
    GameSession& game = StartSession(GameSession::Entry::Boot, 500 + static_cast<std::uint64_t>(round));
    Autoplay autoplay(game);
    MoneyLedger ledger;
    ledger.Attach(game);
    Invariants invariants;
    engine::Scene& scene = game.engine().scene();
    const auto others = [&] { return static_cast<int>(scene.ObjectCount()) - TaggedObjects(scene, "Ball") - TaggedObjects(scene, "BonusBall"); };
    int othersMost = others();
    int othersLate = 0;  // two thirds of the way through, once the pools have filled
    constexpr float kLongFrame = 0.2f;
    const int frames = static_cast<int>(hours * 3600 / kLongFrame);
    for (int frame = 0; frame < frames && faults_.empty(); ++frame) {
      autoplay.BeforeFrame();
      game.engine().Frame(kLongFrame);
      ledger.EndOfFrame(faults_);
      invariants.Check(game, faults_);
      for (const std::string& error : log_.Errors()) faults_.push_back("error logged: " + error);
      log_.Clear();
      if (TaggedObjects(scene, "Ball") > game.supply()->totalBallCount())
        faults_.push_back(std::to_string(TaggedObjects(scene, "Ball")) + " balls for a supply of " +
                          std::to_string(game.supply()->totalBallCount()));
      othersMost = std::max(othersMost, others());
      if (frame == 2 * frames / 3) othersLate = others();
      if (std::getenv("PEGFALL_MONKEY_HOURS") && frame % 4500 == 0)
        std::cout << "  " << frame * kLongFrame / 60 << " min: objects " << scene.ObjectCount() << ", besides the pool " << others()
                  << ", board " << game.upgrades()->ReturnUpgradeLevel(UpgradePaths::Board) << "\n";
      if (!faults_.empty()) faults_.push_back("in round " + std::to_string(round) + " at frame " + std::to_string(frame) + StrayBalls(scene));
    }
    // The pools of balls, bonus balls and money fill as the supply grows and then stop.
    EXPECT_LE(others(), othersLate + othersLate / 4) << "objects besides the pool grew from " << othersLate;
    std::cout << "seed " << 500 + round << ": " << hours << " h, levels " << game.upgrades()->ReturnUpgradeLevel(UpgradePaths::Board)
              << "/" << game.upgrades()->ReturnUpgradeLevel(UpgradePaths::Ball) << "/"
              << game.upgrades()->ReturnUpgradeLevel(UpgradePaths::Income) << ", objects " << scene.ObjectCount()
              << " (most besides the pool " << othersMost << "), balls " << TaggedObjects(scene, "Ball") << ", bonus balls "
              << TaggedObjects(scene, "BonusBall") << "\n";
  }
  EXPECT_TRUE(faults_.empty()) << Listed(faults_);
}

}  // namespace
