#include "app/FrameworkState.h"

#include "app/GameSession.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

FrameworkState FrameworkState::Of(GameSession& session) {
  using Managers::CoreManager;
  FrameworkState state;
  const engine::Scene& scene = session.engine().scene();
  state.level = engine::Prefs::GetInt(CoreManager::LevelSaveKey, 0);
  state.money = engine::Prefs::GetInt(CoreManager::MoneySaveKey, 0);
  if (CoreManager* core = scene.FindComponent<CoreManager>()) {
    state.gameStarted = core->IsGameStarted();
    state.stats = Lines(core->GetStats());
  }
  if (const Managers::LevelManager* levels = scene.FindComponent<Managers::LevelManager>())
    if (levels->LevelIsLoaded()) state.activeLevel = levels->ActiveLevelData().Name();
  return state;
}

engine::Json FrameworkState::ToJson() const {
  return {
      {"gameStarted", gameStarted},
      {"level", level},
      {"money", money},
      {"activeLevel", activeLevel ? engine::Json(*activeLevel) : engine::Json()},
      {"stats", stats},
  };
}
