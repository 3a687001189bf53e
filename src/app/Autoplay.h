#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/bonus/BonusBallTrigger.h"
#include "game/economy/UpgradePaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

class ChallengeSession;
class GameSession;
class UpgradeButton;

// The simple autoplayer of a headless run. Before each frame it looks at the game clock:
//  - every `tapInterval` seconds, while balls are in hand, it taps the board through the
//    engine's touch input (a real tap: the spawner hears it as it would a finger), at a point of
//    the screen that no interface element covers;
//  - every frame it taps each bonus-ball trigger it has not tapped yet, at the middle of the
//    trigger's rectangle on screen, so the engine's button presser clicks the trigger's button
//    as it would for a finger;
//  - every `buyInterval` seconds it clicks the cheapest upgrade button that can be pressed now
//    (the engine Button's Click on an interactable button), so a purchase takes the player's
//    path: the button's checks, its design event, its label. A button is not interactable when
//    the wallet does not cover its price, during a timed bonus (Board), or once the last board
//    is on show (Board).
// It counts the purchases that went through (the level rose).
//
// In the Challenges mode (a ChallengeSession in the scene) it plays the level cycle instead:
// every `tapInterval` seconds it taps the board while the start screen waits for a tap or while
// a ball can be dropped, and once the end screen shows it presses the shown panel's button (Next
// after a win, Restart after a loss), as a player would.
class Autoplay {
 public:
  struct Settings {
    float tapInterval = 0.25f;
    float buyInterval = 0.5f;
  };
  // One purchase that went through: when (game seconds), which path, at what price.
  struct Purchase {
    double seconds = 0;
    DefaultNamespace::UpgradePaths path = DefaultNamespace::UpgradePaths::Board;
    float price = 0;
  };
  struct Purchases {
    std::array<int, 3> byPath{};  // indexed by UpgradePaths
    std::vector<Purchase> log;    // in order
    int Total() const { return byPath[0] + byPath[1] + byPath[2]; }
    int Of(DefaultNamespace::UpgradePaths path) const { return byPath[static_cast<std::size_t>(path)]; }
  };

  explicit Autoplay(GameSession& session) : Autoplay(session, Settings{}) {}
  Autoplay(GameSession& session, Settings settings);

  // Call before each frame: the tap is taken in by that frame's input phase.
  void BeforeFrame();

  const Purchases& purchases() const { return purchases_; }
  std::uint64_t Taps() const { return taps_; }
  // Taps aimed at bonus-ball triggers.
  std::uint64_t TriggerTaps() const { return triggerTaps_; }
  // End-screen buttons pressed in the Challenges mode.
  std::uint64_t EndScreenPresses() const { return endScreenPresses_; }
  // Where it taps: the middle of the board area, below the top bar.
  engine::Vector2 TapPoint() const { return tapPoint_; }

 private:
  bool TapIsDue(double now) const;
  void PlayChallenge(ChallengeSession& challenge, double now);
  bool PressEndScreenButton(ChallengeSession& challenge);
  void TapNewTriggers();
  // The cheapest upgrade button that can be pressed now, if any.
  UpgradeButton* CheapestPressable() const;
  void Buy(UpgradeButton& upgradeButton);
  engine::Vector2 FindTapPoint() const;

  GameSession* session_;
  Settings settings_;
  engine::Vector2 tapPoint_;
  Purchases purchases_;
  std::uint64_t taps_ = 0;
  std::uint64_t triggerTaps_ = 0;
  std::uint64_t endScreenPresses_ = 0;
  engine::Ref<engine::GameObject> pressedPanel_;  // the end-screen panel whose button it pressed
  std::vector<engine::Ref<BonusBallTrigger>> tappedTriggers_;  // dropped once they are gone
  double lastTap_ = -1e9;
  double lastBuy_ = -1e9;
};
