#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/FrameworkState.h"
#include "app/GameSession.h"
#include "app/SandboxState.h"
#include "platform/registry/Json.h"

class GameSession;

// The game as it stands at the end of a run, for scripts and end-to-end tests (--state-file):
// the wallet, the balls, the upgrade levels and what this run did. One JSON object:
//   {"scene", "money", "moneyEarned", "moneySpent", "ballsInHand", "ballSupply",
//    "levels": {"Board", "Ball", "Income"}, "ballsDropped",
//    "purchases": {"Board", "Ball", "Income", "total"}, "frames", "gameSeconds", "boot", "framework",
//    "haptics", "sounds"}
// ("boot" as BootRecord writes it; "framework" as FrameworkState writes it; "haptics" and
// "sounds" as EffectsRecord does), and "sandbox" as SandboxState writes it when the scene has
// its pieces.
// Purchases count the levels bought since the main scene was loaded, whoever clicked.
struct GameState {
  std::string scene;  // the loaded scene's name
  float money = 0;    // the hub's wallet
  double moneyEarned = 0;
  double moneySpent = 0;
  int ballsInHand = 0;
  int ballSupply = 0;           // the supply's size (total balls)
  std::array<int, 3> levels{};  // indexed by UpgradePaths
  std::uint64_t ballsDropped = 0;
  std::array<int, 3> purchases{};  // indexed by UpgradePaths
  std::uint64_t frames = 0;
  double gameSeconds = 0;
  GameSession::BootReport boot;
  FrameworkState framework;
  engine::Json haptics;  // the haptics played and the sounds asked for (EffectsRecord)
  engine::Json sounds;
  SandboxState sandbox;

  static GameState Of(GameSession& session);

  engine::Json ToJson() const;
  // Writes the JSON to `file` through AtomicFileWriter: a reader never sees half a file, an old
  // file survives a failed write, and only a regular file is ever replaced. False with a
  // one-line reason naming the file in `error`.
  bool WriteTo(const std::filesystem::path& file, std::string& error) const;
};
