#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/PerPathValues.h"
#include "app/PlayRecord.h"
#include "game/bonus/BonusTypes.h"
#include "platform/registry/Json.h"

class GameSession;

// The end-of-run report: a few readable lines, then one JSON object on the very last line for
// scripts (money, supply, inFlight, levels, purchases, dropped, returned, catches, bonuses,
// showers, designEvents, wallSeconds, boot (BootRecord), challenges when the run ends in the
// Challenges mode, and a little more). Taken from the session as it stands; the purchases come from the
// autoplayer when there was one, else from the levels the session gained.
struct PlaySummary {
  float money = 0;
  int supply = 0;    // the supply's size (total balls)
  int inHand = 0;    // balls in the supply now
  int inFlight = 0;  // normal balls out of the supply: falling or on a return route
  PerPathValues::Values levels{};  // indexed by UpgradePaths
  Autoplay::Purchases purchases;
  std::uint64_t taps = 0;
  std::uint64_t dropped = 0;
  std::uint64_t returned = 0;
  std::uint64_t regained = 0;
  std::uint64_t catches = 0;
  std::uint64_t moneyGains = 0;
  std::array<std::uint64_t, std::size(kBonusKinds)> bonuses{};  // timed bonuses started, indexed by BonusTypes
  std::uint64_t showers = 0;               // bonus-ball showers started by a tapped trigger
  std::uint64_t designEvents = 0;          // design events written during the session
  std::vector<PlayRecord::CatcherTally> catchers;  // the board on show, left to right
  double gameSeconds = 0;
  std::uint64_t frames = 0;
  double wallSeconds = 0;
  GameSession::BootReport boot;
  // A run that ends in the Challenges mode: where its level cycle stands.
  struct Challenges {
    std::int64_t level = 0;  // counted from 1, so one past the largest stored level still fits
    int money = 0;  // the framework's saved money, which the wins pay into
    std::uint64_t endScreenPresses = 0;  // by the autoplayer
  };
  std::optional<Challenges> challenges;

  static PlaySummary Of(const GameSession& session, const Autoplay* autoplay, double wallSeconds);

  engine::Json ToJson() const;
  // The readable lines, then the JSON line.
  void Print(std::ostream& out) const;
  std::uint64_t Bonuses(BonusTypes type) const { return bonuses[static_cast<std::size_t>(type)]; }

 private:
  engine::Json BonusesJson() const;
};
