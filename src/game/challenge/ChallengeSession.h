#pragma once

#include <vector>

#include "framework/helpers/MoneyFlowController.h"
#include "framework/managers/Singleton.h"
#include "framework/ui/EndUIController.h"
#include "framework/ui/TextController.h"
#include "game/challenge/ChallengeLevel.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class ComponentRegistry;
class TouchInput;
struct Finger;
}  // namespace engine

// The play of one challenge level, between the framework's game cycle and the board.
//
// When a level has loaded it reads the level's rules (ChallengeLevel on the loaded level): the
// balls in hand and the money goal, and clears the level money. When play starts it shows the
// count-down; once that has run out, each tap on the board (not on the interface) drops one ball
// at the drop point while balls are left. A catcher hands the balls it catches in; each one
// this level dropped counts once and is taken off the board. The level money
// (GameManager.LevelMoney) reaching the goal wins; no ball left in hand or in flight loses. A ball
// that stays in flight longer than `ballLifetime` or falls below `lostBelowY` is taken off
// and counts as caught by nothing. Every win (also one from a debug control) pays the level money
// into the framework's money (CoreManager.EarnMoney) and sends coins flying to the money text.
//
// The end screen's buttons come here: the loading screen fades in over the board, then the
// end screen moves to the next level or replays this one; the new level fades the screen out.
class ChallengeSession : public Singleton<ChallengeSession> {
 public:
  engine::TemplateRef ballTemplate;
  engine::Ref<engine::GameObject> dropPoint;
  engine::TemplateRef countdownTemplate;            // a count-down, shown at each play start
  engine::Ref<engine::GameObject> countdownParent;  // the interface object it is shown under
  engine::Ref<Core::UI::EndUIController> endScreen;
  engine::Ref<Core::UI::TextController> ballsText;   // "<balls left>"; optional
  engine::Ref<Core::UI::TextController> goalText;    // "<goal>"; optional
  engine::Ref<Core::UI::TextController> rewardText;  // "<money paid by the win>"; optional
  engine::Ref<Core::HelperComponents::MoneyFlowController> coinFlow;  // optional
  // The play camera's target: it eases back to the board's centre line (x 0) between plays and
  // onto the drop point's x while balls can be dropped, so the camera's framing, taken at each
  // play start, starts centred and then leans towards the drop point.
  engine::Ref<engine::GameObject> cameraFocus;  // optional
  float focusSpeed = 3;                         // share of the way per second
  int coinsPerWin = 12;
  float ballLifetime = 15;
  float lostBelowY = -10;

  // A catcher caught `ball`: true when it was one of this level's balls in flight (it counts
  // `value` and leaves the board).
  bool Caught(engine::GameObject& ball, int value);
  // The end screen's buttons.
  void GoNext();
  void GoRestart();

  int BallsLeft() const { return ballsLeft_; }
  int BallsInFlight() const { return static_cast<int>(flights_.size()); }
  int Goal() const;
  // Whether a tap drops a ball now: play runs, the count-down is over and balls are left.
  bool CanDrop() const;
  bool CountdownRunning() const { return static_cast<bool>(countdown_); }
  // The rules of the loaded level; null before a level has loaded.
  const ChallengeLevel* Rules() const { return rules_.Get(); }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  struct Flight {
    engine::Ref<engine::GameObject> ball;
    double droppedAt = 0;
  };

  void LevelLoaded();
  void LevelChanging(int level);
  void GameStarted();
  void CountdownFinished();
  void OnTap(const engine::Finger& finger);
  void DropBall();
  void DropFlightsThatLeftTheBoard();
  void TakeOffBoard(engine::GameObject& ball);
  void ClearFlights();
  void CheckLoss();
  void MoveCameraFocus();
  void Win();
  void PayWin();
  void ShowCounts();
  engine::Routine FadeThenChange(bool next);

  std::vector<Flight> flights_;
  int ballsLeft_ = 0;
  bool ready_ = false;     // the count-down of this play has run out
  bool changing_ = false;  // a button was pressed; the level is about to change
  engine::Ref<ChallengeLevel> rules_;
  engine::Ref<engine::GameObject> countdown_;
  // The touch input it subscribed to; the engine that owns it outlives this scene.
  engine::TouchInput* touch_ = nullptr;
};
