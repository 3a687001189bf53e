/*
 * Takes a snapshot of the session at the end of a run and writes it as text and JSON. Of gathers
 * the figures from the hub, the supply, the play record, the engine clock and, when there is one,
 * the autoplayer. ToJson and Print then work from the stored copy alone, so both show the same
 * moment. Parts the session lacks keep their defaults, and the Challenges section appears only
 * when its optional value was set.
 */
#include "app/PlaySummary.h"

#include <iomanip>
#include <ostream>

#include "app/BootRecord.h"
#include "app/GameSession.h"
#include "app/PerPathValues.h"
#include "framework/managers/CoreManager.h"
#include "game/challenge/ChallengeSession.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Time.h"

using DefaultNamespace::UpgradePaths;

PlaySummary PlaySummary::Of(const GameSession& session, const Autoplay* autoplay, double wallSeconds) {
  PlaySummary s;
  if (const NoTemplateActionManager* hub = session.hub()) s.money = hub->newMoney();
  if (const BoardBallController* supply = session.supply()) {
    s.supply = supply->totalBallCount();
    s.inHand = supply->CurrentBallCount();
    // Derived, not counted: a supply of 10 with 7 in hand leaves 3 in flight.
    s.inFlight = s.supply - s.inHand;
  }
  s.levels = PerPathValues::LevelsOf(session.upgrades());
  if (autoplay) {
    s.purchases = autoplay->purchases();
    s.taps = autoplay->Taps();
  } else {
    // Bought by a script, the player or a listener list: the levels this run gained, as in
    // the state file.
    for (UpgradePaths path : PerPathValues::kPaths)
      s.purchases.byPath[PerPathValues::IndexOf(path)] = session.PurchasesThisRun(path);
  }
  const PlayRecord& record = session.record();
  s.dropped = record.Dropped();
  s.returned = record.Returned();
  s.regained = record.Regained();
  s.catches = record.Catches();
  s.moneyGains = record.MoneyGains();
  for (const BonusTypes type : kBonusKinds) s.bonuses[static_cast<std::size_t>(type)] = record.BonusesStarted(type);
  s.showers = record.Showers();
  s.designEvents = session.DesignEventsWritten();
  s.catchers = record.CurrentCatchers();
  // Game time and frames come from the engine's global clock, so this must be called before
  // anything resets it; the wall time is measured by the caller.
  s.gameSeconds = engine::Time::Clock();
  s.frames = engine::Time::FrameCount();
  s.wallSeconds = wallSeconds;
  s.boot = session.Boot();
  // The presence of a challenge session decides whether the section exists at all; ToJson and
  // Print test only the optional.
  if (ChallengeSession::Instance()) {
    engine::Ref<Managers::CoreManager> core = Managers::CoreManager::Instance();
    // The level is widened before one is added, so a stored 2147483647 gives 2147483648 instead of
    // overflowing. Without a core manager the level is 0, which no stored level from 0 up can
    // give.
    s.challenges = Challenges{core ? std::int64_t{core->Level()} + 1 : 0, core ? core->Money() : 0,
                              autoplay ? autoplay->EndScreenPresses() : 0};
  }
  return s;
}

// Walks kBonusKinds, as Of does when it fills the array, so a kind missing from that list is
// neither collected nor written.
engine::Json PlaySummary::BonusesJson() const {
  engine::Json json = engine::Json::object();
  for (const BonusTypes type : kBonusKinds) json[std::string(NameOf(type))] = Bonuses(type);
  return json;
}

engine::Json PlaySummary::ToJson() const {
  engine::Json perCatcher = engine::Json::array();
  for (const PlayRecord::CatcherTally& c : catchers)
    perCatcher.push_back({{"name", c.name}, {"balls", c.balls}, {"bonusBalls", c.bonusBalls}});
  // A braced list whose elements are all pairs starting with a string becomes a JSON object, which
  // is how the nested "catches" block gets its member names.
  engine::Json json = {
      {"money", money},
      {"supply", supply},
      {"inHand", inHand},
      {"inFlight", inFlight},
      {"levels", PerPathValues::ToJson(levels)},
      {"purchases", PerPathValues::ToJson(purchases.byPath, purchases.Total())},
      {"taps", taps},
      {"dropped", dropped},
      {"returned", returned},
      {"regained", regained},
      {"catches", {{"total", catches}, {"board", levels[PerPathValues::IndexOf(UpgradePaths::Board)]}, {"perCatcher", perCatcher}}},
      {"moneyGains", moneyGains},
      {"bonuses", BonusesJson()},
      {"showers", showers},
      {"designEvents", designEvents},
      {"gameSeconds", gameSeconds},
      {"frames", frames},
      {"wallSeconds", wallSeconds},
      {"boot", BootRecord::ToJson(boot)},
  };
  // Added afterwards so that a run outside the Challenges mode has no such key, rather than a null
  // one.
  if (challenges)
    json["challenges"] = {{"level", challenges->level}, {"money", challenges->money},
                          {"endScreenPresses", challenges->endScreenPresses}};
  return json;
}

void PlaySummary::Print(std::ostream& out) const {
  // The fixed notation and precision set below would otherwise stay on the caller's stream; both
  // are put back before the JSON line.
  const auto flags = out.flags();
  const auto precision = out.precision();
  out << std::fixed << std::setprecision(2);
  out << "Played " << gameSeconds << " game seconds (" << frames << " frames) in " << wallSeconds
      << " s of wall time.\n";
  out << "Money: $" << money << "; balls: " << supply << " (" << inHand << " in hand, " << inFlight
      << " in flight).\n";
  // The literal indexes 0, 1 and 2 rely on Board, Ball and Income having those enum values;
  // reordering the enum would put numbers beside the wrong labels.
  out << "Levels: Board " << levels[0] << ", Ball " << levels[1] << ", Income " << levels[2]
      << "; purchases: Board " << purchases.byPath[0] << ", Ball " << purchases.byPath[1] << ", Income "
      << purchases.byPath[2] << " (" << purchases.Total() << " in all).\n";
  out << "Board upgrades at:";
  bool anyBoard = false;
  for (const Autoplay::Purchase& p : purchases.log)
    if (p.path == UpgradePaths::Board) {
      // The first entry is led by a space and later ones by a comma: " 12 s ($50), 30 s ($80)".
      // Precision 0 rounds to whole numbers, and the line after the loop returns to two decimals.
      out << (anyBoard ? ", " : " ") << std::setprecision(0) << p.seconds << " s ($" << p.price << ")";
      anyBoard = true;
    }
  out << (anyBoard ? "" : " none") << std::setprecision(2) << ".\n";
  out << "Balls: " << dropped << " dropped, " << catches << " catches, " << returned << " returned by route, "
      << taps << " taps.\n";
  out << "Bonuses: " << Bonuses(BonusTypes::DoublePoint) << " double income, " << Bonuses(BonusTypes::FreeBalls)
      << " infinite balls; " << showers
      << " bonus-ball showers; " << designEvents << " design events.\n";
  out << "Boot: " << BootRecord::OriginName(boot) << "; main scene ";
  if (boot.mainSceneRequestedAt) out << "requested at " << *boot.mainSceneRequestedAt << " game seconds.\n";
  else out << "never requested.\n";
  out << "Catches on board " << levels[PerPathValues::IndexOf(UpgradePaths::Board)] << ", left to right:";
  // Both kinds are added together here, so 5 balls and 2 bonus balls print as 7; the JSON keeps
  // them apart.
  for (const PlayRecord::CatcherTally& c : catchers) out << ' ' << (c.balls + c.bonusBalls);
  out << "\n";
  if (challenges)
    out << "Challenges: level " << challenges->level << ", wallet $" << challenges->money << ", "
        << challenges->endScreenPresses << " end screens passed.\n";
  out.flags(flags);
  out.precision(precision);
  // Must stay the last output, and dump without an indent keeps the object on a single line.
  out << ToJson().dump() << "\n";
}
