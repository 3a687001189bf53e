/*
 * Takes a snapshot of a running session and turns it into JSON. Of gathers the values in one go,
 * level and money from the stored preferences and the rest from components in the scene; ToJson
 * then works from the gathered fields alone. A manager that is not in the scene is skipped, so the
 * snapshot can be taken in any scene.
 */
#include "app/FrameworkState.h"

#include "app/GameSession.h"
#include "framework/managers/CameraManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/core/Engine.h"
#include "framework/ui/TextController.h"
#include "framework/ui/UIElement.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"

namespace {

// Splits at each newline and keeps empty lines in between, but a closing newline adds no empty
// line: "a\n\nb\n" gives "a", "" and "b". An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // The rest after the last newline, if there is any.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

const char* StatusName(Managers::CameraManager::CameraStatus status) {
  using Status = Managers::CameraManager::CameraStatus;
  switch (status) {
    case Status::StartCamera: return "StartCamera";
    case Status::InGameCamera: return "InGameCamera";
    case Status::WinCamera: return "WinCamera";
    case Status::LostCamera: return "LostCamera";
    // Leaves the switch for the shared return, which also answers for a value outside the enum.
    case Status::None: break;
  }
  return "None";
}

engine::Json OrNull(const std::optional<std::string>& text) { return text ? engine::Json(*text) : engine::Json(); }

}  // namespace

FrameworkState FrameworkState::Of(GameSession& session) {
  using Managers::CoreManager;
  FrameworkState state;
  const engine::Scene& scene = session.engine().scene();
  // Read from the preferences, so both are filled in without a CoreManager too; a key not stored
  // yet counts as 0.
  state.level = engine::Prefs::GetInt(CoreManager::LevelSaveKey, 0);
  state.money = engine::Prefs::GetInt(CoreManager::MoneySaveKey, 0);
  if (CoreManager* core = scene.FindComponent<CoreManager>()) {
    state.gameStarted = core->IsGameStarted();
    state.stats = Lines(core->GetStats());
  }
  // The level's data is asked for only once a level is loaded; otherwise activeLevel is not set.
  if (const Managers::LevelManager* levels = scene.FindComponent<Managers::LevelManager>())
    if (levels->LevelIsLoaded()) state.activeLevel = levels->ActiveLevelData().Name();
  // Hidden ones too: a label on a screen that is not shown still holds its text.
  scene.ForEachIndexed<Core::UI::UIElement>(engine::Scene::IndexOf::Live, [&state](const Core::UI::UIElement& screen) {
    state.screens.push_back({screen.gameObject().Name(), screen.IsActive()});
  });
  scene.ForEachIndexed<Core::UI::TextController>(engine::Scene::IndexOf::Live, [&state](const Core::UI::TextController& label) {
    state.texts.push_back({label.gameObject().Name(), label.ShownText()});
  });
  // A manager whose status is None gives the text "None", while a scene without a manager leaves
  // the field untouched.
  if (const Managers::CameraManager* cameras = scene.FindComponent<Managers::CameraManager>())
    state.camera = StatusName(cameras->CurrentStatus());
  return state;
}

engine::Json FrameworkState::ToJson() const {
  // Made as arrays from the start, so a scene with no screens or labels writes [] and not null.
  engine::Json screensJson = engine::Json::array();
  for (const Screen& screen : screens) screensJson.push_back({{"name", screen.name}, {"visible", screen.visible}});
  engine::Json textsJson = engine::Json::array();
  for (const Label& label : texts) textsJson.push_back({{"name", label.name}, {"text", OrNull(label.text)}});
  return {
      {"gameStarted", gameStarted},
      {"level", level},
      {"money", money},
      {"activeLevel", OrNull(activeLevel)},
      {"stats", stats},
      {"screens", screensJson},
      {"texts", textsJson},
      {"camera", OrNull(camera)},
  };
}
