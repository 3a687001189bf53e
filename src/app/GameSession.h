#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PlayRecord.h"
#include "game/economy/UpgradePaths.h"
#include "platform/core/Ref.h"
#include "framework/remote/ConfigOrigin.h"
#include "services/analytics/PublisherAnalytics.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {
class AssetLibrary;
class Engine;
class DataFolderLock;
class PreferenceStore;
}  // namespace engine
class BoardBallController;
class BoardLevelController;
class NoTemplateActionManager;
class UpgradeController;
struct ServiceSettings;
namespace services {
class EventPipeline;
class GameAnalyticsClient;
class HttpRemoteConfig;
class SocialNetworkClient;
}  // namespace services

// One run of the game without a window: it owns everything a run needs, in the order they must
// outlive each other (the registry, the preference store, the asset library, the engine), and
// tears them down in reverse. The executable and the scene-level tests drive the game through it.
//
// Start registers every type, opens the preference store ("<data folder>/prefs.sqlite3", or an
// in-memory one without a folder), reads the build list, applies the physics settings asset
// "Physics2D", installs the remote-configuration service (settings asset "Services", URL from
// the options), and loads the first scene. From the boot scene (the executable's way) it runs
// frames until the main scene has replaced it and had its first frame: boot waits on time (the
// boot's minimum wait and the fetch), not on a count of frames, so once the game clock has
// passed the minimum the frames keep to the wall clock while the fetch is out. A test may start
// at the main scene itself, before its first frame, to watch the start-up. The play record
// listens to the main scene's hub from the moment the scene is built.
class GameSession {
 public:
  static constexpr int kBootSceneIndex = 0;
  static constexpr int kMainSceneIndex = 1;

  struct Options {
    // The authoring files; unset: the folder AssetsRoot finds.
    std::optional<std::filesystem::path> assetsRoot;
    // Where the preference store file lives; unset: an in-memory store.
    std::optional<std::filesystem::path> dataFolder;
    std::uint64_t seed = 1;
    // In place of the URLs of the settings asset "Services" (an empty one: not used).
    std::optional<std::string> remoteConfigUrl;
    std::optional<std::string> collectorUrl;
  };
  // How boot went: the fetch's origin once it completed, and the game-clock time at which the
  // main scene was asked for and at which it was loaded.
  struct BootReport {
    std::optional<Core::Remote::ConfigOrigin> origin;
    std::optional<double> mainSceneRequestedAt;
    std::optional<double> mainSceneLoadedAt;
    // Wall-clock seconds from Open to the main scene's load.
    std::optional<double> mainSceneLoadedAfterWallSeconds;
  };
  enum class Entry { Boot, Main };

  explicit GameSession(Options options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False, with the reason in `error` (what failed, and the first error logged on the way, which
  // names the file and the value at fault), when the files could not be read or the main scene has
  // none of the board controller's pieces.
  bool Start(std::string& error, Entry entry = Entry::Boot);
  // Start's steps, for a driver that shows the boot frames itself (the window): Open loads the
  // first scene (which has had no frame yet); once InMainScene, CheckMainScene says whether the
  // main scene has what a run needs. Boot is allowed BootDeadline() seconds.
  bool Open(std::string& error, Entry entry = Entry::Boot);
  // Like Open, but loads the scene of that name (in the build list or not), for tools that
  // look at a scene without playing the build.
  bool OpenScene(const std::string& sceneName, std::string& error);
  bool InMainScene() const;
  bool CheckMainScene(std::string& error) const;
  double BootDeadline() const;
  BootReport Boot() const;
  // One headless frame (1/60 s).
  void Frame();
  void RunFrames(int count);

  engine::Engine& engine() { return *engine_; }
  engine::AssetLibrary& assets() { return *library_; }
  engine::PreferenceStore& store() { return *store_; }
  // Every registered type (what files and scripts can name).
  const engine::ComponentRegistry& registry() const { return registry_; }
  PlayRecord& record() { return record_; }
  // The queue every service call goes into (events.sqlite3 in the data folder); null before Open.
  services::EventPipeline* events() const { return events_.get(); }
  // The design-event file of this session; empty without a data folder.
  std::filesystem::path DesignEventsFile() const;
  // Design events written to that file since this session started (its lines past the length
  // the file had at the start).
  std::uint64_t DesignEventsWritten() const;
  const PlayRecord& record() const { return record_; }

  // Upgrades bought on `path` since the main scene was loaded: levels only rise by purchase,
  // one level each, so it is the level now less the level stored when the scene was built.
  int PurchasesThisRun(DefaultNamespace::UpgradePaths path) const;

  // The main scene's pieces, found when it was loaded; null before that or once they are gone.
  NoTemplateActionManager* hub() const;
  BoardBallController* supply() const;
  UpgradeController* upgrades() const;
  BoardLevelController* boards() const;

 private:
  bool Install(std::string& error);
  bool StartSteps(std::string& error, Entry entry);
  bool OpenSceneSteps(const std::string& sceneName, std::string& error);
  // Runs the steps with the first error they log kept, and adds it to `error` when they fail.
  bool NamingTheCause(std::string& error, const std::function<bool()>& steps);
  std::string startCause_;  // the first error logged during Start
  bool OpenStore(std::string& error);
  void HoldDataFolder();
  void InstallAnalytics();
  bool InstallBuild(std::string& error);
  void InstallRemoteConfig(const ServiceSettings& settings);
  void InstallServices(const ServiceSettings& settings);
  void UninstallServices();
  bool RunBoot(std::string& error);
  void OnSceneLoaded(int buildIndex);

  // This run's hold on the data folder; declared first, so it is let go after everything that
  // writes there has closed.
  std::unique_ptr<engine::DataFolderLock> folderLock_;
  Options options_;
  engine::ComponentRegistry registry_;
  std::unique_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::AssetLibrary> library_;
  PlayRecord record_;
  PublisherAnalytics analytics_;
  std::uintmax_t designEventsOffset_ = 0;  // the file's length when the session started
  std::unique_ptr<services::HttpRemoteConfig> remoteConfig_;
  std::unique_ptr<services::EventPipeline> events_;
  std::unique_ptr<services::GameAnalyticsClient> gameAnalytics_;
  std::unique_ptr<services::SocialNetworkClient> social_;
  BootReport boot_;
  std::chrono::steady_clock::time_point openedAt_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Ref<NoTemplateActionManager> hub_;
  engine::Ref<BoardBallController> supply_;
  engine::Ref<UpgradeController> upgrades_;
  engine::Ref<BoardLevelController> boards_;
  std::array<int, 3> levelsAtLoad_{};  // indexed by UpgradePaths
};
