/*
 * Takes a snapshot of a session and turns it into the JSON state file. Of copies the values out of
 * the session, ToJson builds the object from that copy alone, and WriteTo saves its text. The
 * snapshot therefore does not follow frames played afterwards.
 */
#include "app/GameState.h"

#include "app/BootRecord.h"
#include "app/EffectsRecord.h"
#include "app/GameSession.h"
#include "app/PerPathValues.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/files/AtomicFileWriter.h"

using DefaultNamespace::UpgradePaths;

namespace {

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(std::string& error, const std::filesystem::path& file, const std::string& reason) {
  error = "cannot write the state file " + file.string() + ": " + reason;
  return false;
}

}  // namespace

// The session must have an engine with a scene. Without a hub or ball supply, as in a scene opened
// for inspection, their fields keep the default 0.
GameState GameState::Of(GameSession& session) {
  GameState s;
  s.scene = session.engine().scene().Name();
  if (const NoTemplateActionManager* hub = session.hub()) s.money = hub->newMoney();
  if (const BoardBallController* supply = session.supply()) {
    s.ballSupply = supply->totalBallCount();
    s.ballsInHand = supply->CurrentBallCount();
  }
  s.levels = PerPathValues::LevelsOf(session.upgrades());
  for (UpgradePaths path : PerPathValues::kPaths) s.purchases[PerPathValues::IndexOf(path)] = session.PurchasesThisRun(path);
  const PlayRecord& record = session.record();
  s.ballsDropped = record.Dropped();
  s.moneyEarned = record.MoneyEarned();
  s.moneySpent = record.MoneySpent();
  s.frames = engine::Time::FrameCount();
  s.gameSeconds = engine::Time::Clock();
  s.boot = session.Boot();
  s.framework = FrameworkState::Of(session);
  s.haptics = EffectsRecord::HapticsToJson(session.engine().haptics());
  s.sounds = EffectsRecord::SoundsToJson(session.engine().sound());
  s.sandbox = SandboxState::Of(session.engine().scene());
  return s;
}

engine::Json GameState::ToJson() const {
  int total = 0;
  // Two Board levels, one Ball level and no Income level give a total of 3.
  for (const int bought : purchases) total += bought;
  engine::Json json = {
      {"scene", scene},
      {"money", money},
      {"moneyEarned", moneyEarned},
      {"moneySpent", moneySpent},
      {"ballsInHand", ballsInHand},
      {"ballSupply", ballSupply},
      {"levels", PerPathValues::ToJson(levels)},
      {"ballsDropped", ballsDropped},
      {"purchases", PerPathValues::ToJson(purchases, total)},
      {"frames", frames},
      {"gameSeconds", gameSeconds},
      {"boot", BootRecord::ToJson(boot)},
      {"framework", framework.ToJson()},
      {"haptics", haptics},
      {"sounds", sounds},
  };
  // The key is left out altogether when the scene lacks the pieces, so a reader must test for it
  // first.
  if (sandbox.present) json["sandbox"] = sandbox.ToJson();
  return json;
}

bool GameState::WriteTo(const std::filesystem::path& file, std::string& error) const {
  std::string reason;
  // Indented by two spaces and ended with a newline; the writer's reason goes into `error` only on
  // failure.
  if (engine::AtomicFileWriter::Write(file, ToJson().dump(2) + "\n", reason)) return true;
  return Fail(error, file, reason);
}
