#include "app/GameSession.h"

#include <fstream>

#include <utility>

#include "app/AppComponents.h"
#include "app/Physics2DSettings.h"
#include "game/GameRegistration.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/Screen.h"

namespace {

constexpr const char* kPhysicsSettings = "Physics2D";
constexpr const char* kStoreFileName = "prefs.sqlite3";
constexpr const char* kDesignEventsFileName = "design_events.jsonl";
// The boot scene loads the main scene in its first frame; a few frames more mean it never will.
constexpr int kBootFramesAllowed = 10;

}  // namespace

GameSession::GameSession(Options options) : options_(std::move(options)) {
  engine::RegisterPlatformComponents(registry_);
  RegisterGameComponents(registry_);
  RegisterAppComponents(registry_);
}

GameSession::~GameSession() {
  // The scene goes first (its components may still read the store as they die), then the
  // store is taken out of Prefs before it is closed.
  engine_.reset();
  analytics_.Uninstall();
  if (store_) engine::Prefs::Use(nullptr);
}

bool GameSession::Start(std::string& error, Entry entry) {
  // Whatever fails says why: the first error logged on the way (the loader's, naming the file
  // and the value) is the cause, the rest are its consequences.
  startCause_.clear();
  engine::Log::Sink previous = engine::Log::SetSink({});
  engine::Log::SetSink([this, &previous](engine::LogSeverity severity, std::string_view text) {
    if (severity == engine::LogSeverity::Error && startCause_.empty()) startCause_ = text;
    if (previous) previous(severity, text);
  });
  const bool started = StartFromFiles(error, entry);
  engine::Log::SetSink(std::move(previous));
  if (!started && !startCause_.empty() && error.find(startCause_) == std::string::npos) error += ": " + startCause_;
  return started;
}

bool GameSession::StartFromFiles(std::string& error, Entry entry) {
  engine::Random::Seed(options_.seed);
  engine::Screen::Reset();
  if (!OpenStore(error)) return false;
  InstallAnalytics();
  engine_ = std::make_unique<engine::Engine>();
  engine_->SceneLoaded.Add([this](int buildIndex) { OnSceneLoaded(buildIndex); });
  if (!InstallBuild(error)) return false;

  const int first = entry == Entry::Boot ? kBootSceneIndex : kMainSceneIndex;
  if (!engine_->LoadSceneNow(first)) {
    error = "the scene '" + engine_->BuildList()[first].name + "' could not be loaded";
    return false;
  }
  startCause_.clear();  // what went wrong before is not why the boot frames fail
  for (int frame = 0; entry == Entry::Boot && engine_->scene().BuildIndex() != kMainSceneIndex; ++frame) {
    if (frame == kBootFramesAllowed && !startCause_.empty()) {
      error = "the boot scene did not bring up the main scene";
      return false;
    }
    if (frame == kBootFramesAllowed) {
      // Nothing in the boot scene asked for the main scene: its file, or the entry naming it.
      error = library_->DisplayPath("scenes/" + engine_->BuildList()[kBootSceneIndex].name + ".json") +
              ": the boot scene did not load the main scene within " + std::to_string(kBootFramesAllowed) +
              " frames (it is the first scene of " + library_->DisplayPath("build.json") + ": /scenes/" +
              std::to_string(kBootSceneIndex) + ")";
      return false;
    }
    engine_->Frame(engine_->HeadlessFrameDelta());
  }
  if (!hub() || !supply() || !upgrades() || !boards()) {
    // The build list named a scene that is not the game's main scene.
    error = library_->DisplayPath("build.json") + ": /scenes/" + std::to_string(kMainSceneIndex) + ": the main scene '" +
            engine_->BuildList()[kMainSceneIndex].name +
            "' lacks the hub or a piece of the board controller "
            "(NoTemplateActionManager, BoardBallController, UpgradeController, BoardLevelController)";
    return false;
  }
  return true;
}

bool GameSession::OpenStore(std::string& error) {
  if (options_.dataFolder) {
    if (!engine::DataFolder::Ensure(*options_.dataFolder)) {
      error = "the data folder " + options_.dataFolder->string() + " could not be made (see the log)";
      return false;
    }
    store_ = engine::PreferenceStore::Open(*options_.dataFolder / kStoreFileName);
  } else {
    store_ = engine::PreferenceStore::OpenInMemory();
  }
  engine::Prefs::Use(store_.get());
  return true;
}

void GameSession::InstallAnalytics() {
  if (!options_.dataFolder) return;
  const std::filesystem::path file = DesignEventsFile();
  std::error_code ignored;
  designEventsOffset_ = std::filesystem::exists(file, ignored) ? std::filesystem::file_size(file, ignored) : 0;
  if (ignored) designEventsOffset_ = 0;
  analytics_.SetFilePath(file);
  analytics_.Install();
}

std::filesystem::path GameSession::DesignEventsFile() const {
  return options_.dataFolder ? *options_.dataFolder / kDesignEventsFileName : std::filesystem::path{};
}

std::uint64_t GameSession::DesignEventsWritten() const {
  if (!options_.dataFolder) return 0;
  std::ifstream in(DesignEventsFile(), std::ios::binary);
  if (!in) return 0;
  in.seekg(static_cast<std::streamoff>(designEventsOffset_));
  std::uint64_t lines = 0;
  for (std::string line; std::getline(in, line);) lines += !line.empty();
  return lines;
}

bool GameSession::InstallBuild(std::string& error) {
  library_ = options_.assetsRoot ? std::make_unique<engine::AssetLibrary>(registry_, *options_.assetsRoot)
                                 : std::make_unique<engine::AssetLibrary>(registry_);
  if (!library_->InstallBuildList(*engine_)) {
    error = "the build list in " + library_->Root().string() + " could not be read";
    return false;
  }
  if (engine_->BuildList().size() <= static_cast<std::size_t>(kMainSceneIndex)) {
    error = library_->DisplayPath("build.json") + ": /scenes: the build list needs a boot scene and a main scene, it has " +
            std::to_string(engine_->BuildList().size());
    return false;
  }
  const Physics2DSettings* physics = library_->LoadSettings<Physics2DSettings>(kPhysicsSettings);
  if (!physics) {
    error = std::string("the settings asset '") + kPhysicsSettings + "' could not be read";
    return false;
  }
  physics->ApplyTo(engine_->physics2d());
  return true;
}

void GameSession::OnSceneLoaded(int buildIndex) {
  if (buildIndex != kMainSceneIndex) return;
  const engine::Scene& scene = engine_->scene();
  hub_ = engine::Ref<NoTemplateActionManager>(scene.FindComponent<NoTemplateActionManager>());
  supply_ = engine::Ref<BoardBallController>(scene.FindComponent<BoardBallController>());
  upgrades_ = engine::Ref<UpgradeController>(scene.FindComponent<UpgradeController>());
  boards_ = engine::Ref<BoardLevelController>(scene.FindComponent<BoardLevelController>());
  if (hub_ && boards_) record_.Attach(*hub_, *boards_);
  if (upgrades_)
    for (std::size_t path = 0; path < levelsAtLoad_.size(); ++path)
      levelsAtLoad_[path] = upgrades_->ReturnUpgradeLevel(static_cast<DefaultNamespace::UpgradePaths>(path));
}

int GameSession::PurchasesThisRun(DefaultNamespace::UpgradePaths path) const {
  const UpgradeController* upgrades = upgrades_.Get();
  if (!upgrades) return 0;
  return upgrades->ReturnUpgradeLevel(path) - levelsAtLoad_[static_cast<std::size_t>(path)];
}

void GameSession::Frame() { engine_->Frame(engine_->HeadlessFrameDelta()); }

void GameSession::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

NoTemplateActionManager* GameSession::hub() const { return hub_.Get(); }
BoardBallController* GameSession::supply() const { return supply_.Get(); }
UpgradeController* GameSession::upgrades() const { return upgrades_.Get(); }
BoardLevelController* GameSession::boards() const { return boards_.Get(); }
