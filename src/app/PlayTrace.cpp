/*
 * Appends snapshots of a running session to a file at regular marks of game time. Open comes
 * first, AfterFrame then decides after each frame whether a mark was reached, and Close adds a
 * final line and reports any write failure. All lines go through Write, which reads the session
 * without changing it.
 */
#include "app/PlayTrace.h"

#include <cmath>

#include "app/GameSession.h"
#include "app/PerPathValues.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/core/Time.h"
#include "platform/registry/Json.h"

// The interval must be above zero, since AfterFrame divides by it.
PlayTrace::PlayTrace(std::filesystem::path file, double interval) : file_(std::move(file)), interval_(interval) {}

bool PlayTrace::Open(std::string& error) {
  out_.open(file_, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out_) error = "cannot write the trace file " + file_.string();
  return static_cast<bool>(out_);
}

void PlayTrace::AfterFrame(const GameSession& session) {
  // The tiny addition lets a clock that rounding left just short of a mark count as having reached
  // it.
  const double now = engine::Time::Clock() + 1e-9;
  // The first mark is 0, so the first call writes at once. With an interval of 0.5 and a clock at
  // 1.7 the next mark is (3 + 1) * 0.5 = 2.0.
  if (!out_ || now < next_) return;
  Write(session);
  // The next whole multiple of the interval after now: the clock starts after the boot scene,
  // and one line a mark however far behind the first mark is.
  next_ = (std::floor(now / interval_) + 1) * interval_;
}

bool PlayTrace::Close(const GameSession& session, std::string& error) {
  if (out_) Write(session);
  if (out_.is_open()) out_.close();
  // A stream's failure state sticks, so this one test covers every earlier line as well as the
  // flush done by closing.
  if (out_) return true;
  error = "the trace file " + file_.string() + " could not be written in full";
  return false;
}

void PlayTrace::Write(const GameSession& session) {
  const PlayRecord& record = session.record();
  // The "bonuses" pair starts with a number, not a string, so it becomes a JSON array.
  engine::Json line = {
      {"t", engine::Time::Clock()},
      {"money", session.hub() ? session.hub()->newMoney() : 0.0f},
      {"earned", record.MoneyEarned()},
      {"levels", PerPathValues::ToJson(PerPathValues::LevelsOf(session.upgrades()))},
      {"supply", session.supply() ? session.supply()->totalBallCount() : 0},
      {"inHand", session.supply() ? session.supply()->CurrentBallCount() : 0},
      {"bonuses", {record.BonusesStarted(BonusTypes::DoublePoint), record.BonusesStarted(BonusTypes::FreeBalls)}},
      {"showers", record.Showers()},
      {"bonusBallsReturned", record.BonusBallsReturned()},
      {"catches", record.Catches()},
  };
  out_ << line.dump() << '\n';
  // Flushing each line lets a reader follow the run and keeps earlier lines if it is cut short.
  out_.flush();
}
