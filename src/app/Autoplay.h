#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/economy/UpgradePaths.h"
#include "platform/math/Vector2.h"

class GameSession;

// The simple autoplayer of a headless run. Before each frame it looks at the game clock:
//  - every `tapInterval` seconds, while balls are in hand, it taps the board through the
//    engine's touch input (a real tap: the spawner hears it as it would a finger), at a point of
//    the screen that no interface element covers;
//  - every `buyInterval` seconds it buys the cheapest upgrade the wallet can pay for, the way an
//    upgrade button would: only when newMoney() is at least the price, and never the Board
//    upgrade once the last board is on show.
// It counts the purchases that went through (the level rose).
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
  // Where it taps: the middle of the board area, below the top bar.
  engine::Vector2 TapPoint() const { return tapPoint_; }

 private:
  bool TapIsDue(double now) const;
  // The cheapest affordable path, if any.
  std::optional<DefaultNamespace::UpgradePaths> CheapestAffordable() const;
  void Buy(DefaultNamespace::UpgradePaths path);
  engine::Vector2 FindTapPoint() const;

  GameSession* session_;
  Settings settings_;
  engine::Vector2 tapPoint_;
  Purchases purchases_;
  std::uint64_t taps_ = 0;
  double lastTap_ = -1e9;
  double lastBuy_ = -1e9;
};
