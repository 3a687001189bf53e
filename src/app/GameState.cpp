#include "app/GameState.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "app/BootRecord.h"
#include "app/EffectsRecord.h"
#include "app/GameSession.h"
#include "app/PerPathValues.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using DefaultNamespace::UpgradePaths;

namespace {

bool Fail(std::string& error, const std::filesystem::path& file, const std::string& reason) {
  error = "cannot write the state file " + file.string() + ": " + reason;
  return false;
}

}  // namespace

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
  s.haptics = EffectsRecord::HapticsToJson(session.engine().haptics());
  s.sounds = EffectsRecord::SoundsToJson(session.engine().sound());
  return s;
}

engine::Json GameState::ToJson() const {
  int total = 0;
  for (const int bought : purchases) total += bought;
  return {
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
      {"haptics", haptics},
      {"sounds", sounds},
  };
}

bool GameState::WriteTo(const std::filesystem::path& file, std::string& error) const {
  if (file.empty()) return Fail(error, file, "no file name was given");
  std::error_code code;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, code))
    return Fail(error, file, "the folder " + folder.string() + " does not exist");
  if (std::filesystem::is_directory(file, code)) return Fail(error, file, "it is a folder");
  // Beside the file, so the rename stays within one file system; the process id keeps two
  // runs writing the same file from sharing a temporary.
  std::filesystem::path temporary = file;
  temporary += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, file, "the temporary file " + temporary.string() + " could not be made");
    out << ToJson().dump(2) << "\n";
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, code);
      return Fail(error, file, "writing " + temporary.string() + " failed");
    }
  }
  std::filesystem::rename(temporary, file, code);
  if (code) {
    const std::string reason = "renaming " + temporary.string() + " over it failed: " + code.message();
    std::filesystem::remove(temporary, code);
    return Fail(error, file, reason);
  }
  return true;
}
