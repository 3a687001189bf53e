/*
 * Sets up one run of the game, carries it from the first scene to the main scene and takes it
 * apart again. Install puts the seed, store, analytics, engine, build list, settings and services
 * in place before a scene is loaded, since components reach several of them through global access
 * points. Loading the main scene fires OnSceneLoaded, which finds the hub and the board pieces
 * that CheckMainScene and PurchasesThisRun rely on. A failure travels up as false with a text in
 * `error`, to which Start and OpenScene add the first logged error. A data folder held by another
 * run is dropped from options_ early, so the later steps work without one.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppComponents.h"
#include "app/Physics2DSettings.h"
#include "app/ServiceSettings.h"
#include "framework/helpers/Utils.h"
#include "framework/managers/RemoteConfig.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "services/analytics/GameAnalyticsClient.h"
#include "services/events/EventPipeline.h"
#include "services/remote/HttpRemoteConfig.h"
#include "services/social/SocialNetworkClient.h"

namespace {

constexpr const char* kPhysicsSettings = "Physics2D";
constexpr const char* kStoreFileName = "prefs.sqlite3";
constexpr const char* kDesignEventsFileName = "design_events.jsonl";
// Boot may take its minimum wait and the fetch's time-out, and this much more for the frames
// around them, before the session gives up on it.
constexpr double kBootSlackSeconds = 2;
// While boot waits for the fetch past its minimum, headless frames keep to this pace.
constexpr auto kBootWaitFrame = std::chrono::milliseconds(16);

// Divides as double so that fractions survive: 1500 ms gives 1.5 s.
double MillisecondsToSeconds(long ms) { return static_cast<double>(ms) / 1000.0; }
// A negative setting becomes 0, and what is left below a millisecond is cut off: 2.5 gives 2500,
// -1 gives 0.
long SecondsToMilliseconds(float seconds) { return static_cast<long>(std::max(0.f, seconds) * 1000.f); }
std::chrono::milliseconds Milliseconds(float seconds) { return std::chrono::milliseconds(SecondsToMilliseconds(seconds)); }

}  // namespace

GameSession::GameSession(Options options) : options_(std::move(options)) {
  RegisterAllComponents(registry_);
  // Utils is handed a pointer to this session's member, so the destructor has to withdraw it
  // before registry_ goes.
  Core::HelperComponents::Utils::UseRegistry(&registry_);
}

GameSession::~GameSession() {
  // The scene goes first (its components may still read the store as they die), then the
  // store is taken out of Prefs before it is closed.
  engine_.reset();
  // Withdrawn only while it is still this session's service, so one installed since by somebody
  // else stays in place. It must happen before the reset, or the global pointer would outlive the
  // object.
  if (Core::Remote::RemoteConfigService::Current() == remoteConfig_.get()) Core::Remote::RemoteConfigService::Use(nullptr);
  remoteConfig_.reset();
  analytics_.Uninstall();
  UninstallServices();
  if (store_) engine::Prefs::Use(nullptr);
  Core::HelperComponents::Utils::UseRegistry(nullptr);
  engine::DataFolder::SetCurrent(std::nullopt);
}

// Entry::Boot plays the boot scene until the main scene replaces it; Entry::Main loads the main
// scene directly and runs no frame.
bool GameSession::Start(std::string& error, Entry entry) {
  return NamingTheCause(error, [&] { return StartSteps(error, entry); });
}

// Whatever fails says why: the first error logged on the way (the loader's, naming the file
// and the value) is the cause, the rest are its consequences.
bool GameSession::NamingTheCause(std::string& error, const std::function<bool()>& steps) {
  startCause_.clear();
  // SetSink hands back the sink it replaces, so an empty one goes in first just to get hold of the
  // current one. The capturing sink below refers to `previous` and passes every line on to it, so
  // `previous` must stay alive and unmoved until the steps are done.
  engine::Log::Sink previous = engine::Log::SetSink({});
  engine::Log::SetSink([this, &previous](engine::LogSeverity severity, std::string_view text) {
    if (severity == engine::LogSeverity::Error && startCause_.empty()) startCause_ = text;
    if (previous) previous(severity, text);
  });
  const bool started = steps();
  engine::Log::SetSink(std::move(previous));
  // The cause is added only when `error` does not hold it already. With "the scene 'A' could not
  // be loaded" and a first logged error "bad value", the caller reads "the scene 'A' could not be
  // loaded: bad value".
  if (!started && !startCause_.empty() && error.find(startCause_) == std::string::npos) error += ": " + startCause_;
  return started;
}

bool GameSession::StartSteps(std::string& error, Entry entry) {
  if (!Open(error, entry)) return false;
  if (entry == Entry::Boot && !RunBoot(error)) return false;
  return CheckMainScene(error);
}

// Called on its own, this leaves the first logged error out of `error`; only Start wraps it in
// NamingTheCause.
bool GameSession::Open(std::string& error, Entry entry) {
  if (!Install(error)) return false;
  const int first = entry == Entry::Boot ? kBootSceneIndex : kMainSceneIndex;
  if (!engine_->LoadSceneNow(first)) {
    // Indexing is within range here: InstallBuild has refused a list too short to hold both scene
    // indices.
    error = "the scene '" + engine_->BuildList()[first].name + "' could not be loaded";
    return false;
  }
  return true;
}

bool GameSession::Install(std::string& error) {
  // The zero point for mainSceneLoadedAfterWallSeconds, so store, asset and service set-up count
  // towards that time.
  openedAt_ = std::chrono::steady_clock::now();
  engine::Random::Seed(options_.seed);
  engine::Screen::Reset();
  if (!OpenStore(error)) return false;
  InstallAnalytics();
  engine_ = std::make_unique<engine::Engine>();
  // Subscribed before a scene can load. Added after LoadSceneNow, it would miss the main scene
  // when the run starts there, and the hub and board pieces would stay null.
  engine_->SceneLoaded.Add([this](int buildIndex) { OnSceneLoaded(buildIndex); });
  return InstallBuild(error);
}

// A scene outside the build list gets an index of its own past the end of it.
bool GameSession::OpenScene(const std::string& sceneName, std::string& error) {
  return NamingTheCause(error, [&] { return OpenSceneSteps(sceneName, error); });
}

bool GameSession::OpenSceneSteps(const std::string& sceneName, std::string& error) {
  if (!Install(error)) return false;
  std::vector<engine::Engine::SceneEntry> build = engine_->BuildList();
  auto entry = std::find_if(build.begin(), build.end(), [&](const auto& e) { return e.name == sceneName; });
  if (entry == build.end()) {
    // The loader keeps its own copy of the name, because the engine may call it after this
    // function has returned. It also uses library_, which the destructor leaves alive until the
    // engine is gone.
    build.push_back({sceneName, [this, sceneName] { return library_->PrepareScene(sceneName); }});
    engine_->SetBuildList(build);
    // push_back may have moved the vector's storage, so the old iterator is not usable and is
    // taken afresh. In a list of two scenes the added one gets index 2.
    entry = build.end() - 1;
  }
  if (!engine_->LoadSceneNow(static_cast<int>(entry - build.begin()))) {
    error = "the scene '" + sceneName + "' could not be loaded";
    return false;
  }
  return true;
}

bool GameSession::InMainScene() const { return engine_ && engine_->scene().BuildIndex() == kMainSceneIndex; }

// Adds up the minimum wait, the fetch's total time-out and the slack: 3 s, 5000 ms and 2 s give
// 10. The component is looked up in the scene loaded at the moment of the call, so ask while the
// boot scene is up; without an engine or service its part counts as 0.
double GameSession::BootDeadline() const {
  const Managers::RemoteConfig* boot = engine_ ? engine_->scene().FindComponent<Managers::RemoteConfig>() : nullptr;
  const double minimum = boot ? boot->minimumWaitDuration : 0;
  const double fetch = remoteConfig_ ? MillisecondsToSeconds(remoteConfig_->options().limits.totalTimeoutMs) : 0;
  return minimum + fetch + kBootSlackSeconds;
}

// Fast while the boot's minimum wait runs on the game clock; past it, one frame per frame time
// of the wall clock, so a fetch that is out gets its real time-out and no burst of frames.
bool GameSession::RunBoot(std::string& error) {
  startCause_.clear();  // what went wrong before is not why the boot frames fail
  const double deadline = BootDeadline();
  const auto began = std::chrono::steady_clock::now();
  const Managers::RemoteConfig* boot = engine_->scene().FindComponent<Managers::RemoteConfig>();
  const double minimum = boot ? boot->minimumWaitDuration : 0;
  int framesSinceRequest = 0;
  while (!InMainScene()) {
    // A request is carried out at the start of the next frame: still here after that, with an
    // error logged on the way, the main scene could not be brought up and waiting longer is moot.
    if (boot && boot->MainSceneRequestedAt() && ++framesSinceRequest > 2 && !startCause_.empty()) {
      // The counter goes up once per pass after the request, so this is reached on the third such
      // pass, two frames after the one that asked. If no error was logged, the loop goes on until
      // the deadline instead.
      error = "the boot scene did not bring up the main scene";
      return false;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Both clocks must have passed the deadline. During the minimum wait the game clock runs ahead
    // of the wall clock, so alone it would cut a fetch short; slow frames let the wall clock run
    // ahead, which alone would cut the game's own wait short.
    if (wall >= deadline && engine::Time::Clock() >= deadline) {
      // Nothing in the boot scene asked for the main scene in time: its file, or the entry naming it.
      error = library_->DisplayPath("scenes/" + engine_->BuildList()[kBootSceneIndex].name + ".json") +
              ": the boot scene did not load the main scene within " + std::to_string(static_cast<int>(deadline)) +
              " s (its minimum wait, the fetch's time-out and " + std::to_string(static_cast<int>(kBootSlackSeconds)) +
              " s more; it is the first scene of " + library_->DisplayPath("build.json") + ": /scenes/" +
              std::to_string(kBootSceneIndex) + ")";
      return false;
    }
    // No sleep until the game clock reaches the minimum, so a 3 s wait takes only as long as its
    // frames need to compute. After that each pass sleeps at least 16 ms for a frame of 1/60 s,
    // which keeps the two clocks close together.
    if (engine::Time::Clock() >= minimum) std::this_thread::sleep_for(kBootWaitFrame);
    engine_->Frame(engine_->HeadlessFrameDelta());
  }
  return true;
}

// Meaningful only once the main scene has loaded, as the four pieces are null until then. The
// failure text reads the library and the build list, so Open must have succeeded first.
bool GameSession::CheckMainScene(std::string& error) const {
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

// Returns a copy; a report taken early keeps its unset fields even when boot fills them in later.
GameSession::BootReport GameSession::Boot() const { return boot_; }

bool GameSession::OpenStore(std::string& error) {
  if (options_.dataFolder) {
    if (!engine::DataFolder::Ensure(*options_.dataFolder)) {
      error = "the data folder " + options_.dataFolder->string() + " could not be made (see the log)";
      return false;
    }
    // A lock this session already holds is kept, not taken a second time.
    if (!folderLock_) HoldDataFolder();
  }
  // Tested again because HoldDataFolder may just have cleared the folder; the store is then opened
  // in memory.
  if (options_.dataFolder) {
    store_ = engine::PreferenceStore::Open(*options_.dataFolder / kStoreFileName);
  } else {
    store_ = engine::PreferenceStore::OpenInMemory();
  }
  engine::Prefs::Use(store_.get());
  engine::DataFolder::SetCurrent(options_.dataFolder);
  return true;
}

// Takes the data folder for this run. Another run holding it writes its progress there: this
// one then plays as a run without a data folder (its store, events and settings cache in
// memory), and leaves that progress alone.
void GameSession::HoldDataFolder() {
  std::string holder;
  if (std::optional<engine::DataFolderLock> lock = engine::DataFolderLock::Take(*options_.dataFolder, holder)) {
    folderLock_ = std::make_unique<engine::DataFolderLock>(std::move(*lock));
    return;
  }
  // Start-up carries on after this line. Under Start it is also kept as startCause_, which is why
  // RunBoot clears that before its frames.
  engine::Log::Error("The data folder \"" + options_.dataFolder->string() + "\" is in use by another run of the game (" +
                     holder + "); this run leaves it alone and keeps its own progress only until it ends");
  // The store, the analytics file, the event pipeline and the remote-config cache take their
  // folder from this option later on, so clearing it here turns them all away from the folder.
  options_.dataFolder.reset();
}

void GameSession::InstallAnalytics() {
  if (!options_.dataFolder) return;
  const std::filesystem::path file = DesignEventsFile();
  std::error_code ignored;
  // Measured before analytics is installed, so that whatever this session appends lies past the
  // offset. A file that does not exist yet gives 0.
  designEventsOffset_ = std::filesystem::exists(file, ignored) ? std::filesystem::file_size(file, ignored) : 0;
  // On an error file_size returns the largest possible value, which would put the offset beyond
  // any line; counting then starts at the top of the file.
  if (ignored) designEventsOffset_ = 0;
  analytics_.SetFilePath(file);
  analytics_.Install();
}

std::filesystem::path GameSession::DesignEventsFile() const {
  return options_.dataFolder ? *options_.dataFolder / kDesignEventsFileName : std::filesystem::path{};
}

// Reads the file anew on each call, from the stored offset to the end, and counts the lines that
// are not empty. If the file had 120 bytes at the start and three events were appended since, the
// result is 3. A missing folder or unreadable file gives 0.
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
  // The list must reach index 1, so a list with one scene is refused. Open, RunBoot and
  // CheckMainScene index it without checking again.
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
  // Applied to the engine before the first scene is loaded, so its physics starts out with these
  // values.
  physics->ApplyTo(engine_->physics2d());
  const ServiceSettings* services = library_->LoadSettings<ServiceSettings>(ServiceSettings::kAssetName);
  if (!services) {
    error = std::string("the settings asset '") + ServiceSettings::kAssetName + "' could not be read (see the log)";
    return false;
  }
  InstallRemoteConfig(*services);
  InstallServices(*services);
  return true;
}

void GameSession::InstallServices(const ServiceSettings& settings) {
  services::EventPipeline::Options pipeline;
  pipeline.dataFolder = options_.dataFolder;
  // Zero or negative capacities and batch sizes are raised to 1.
  pipeline.capacity = std::max(1, settings.eventQueueCapacity);
  // An option that is set wins even when it is empty, so an empty collectorUrl switches the
  // collector off although the settings name one. Only an unset option falls back to the settings.
  const std::string url = options_.collectorUrl.value_or(settings.collectorUrl);
  if (!url.empty()) {
    services::EventCollector::Options collector;
    collector.url = url;
    collector.batchSize = static_cast<std::size_t>(std::max(1, settings.collectorBatchSize));
    collector.retryMin = Milliseconds(settings.collectorRetryMin);
    // The upper retry delay is never below the lower one: a minimum of 5 s with a maximum of 2 s
    // gives 5000 ms for both.
    collector.retryMax = std::max(collector.retryMin, Milliseconds(settings.collectorRetryMax));
    collector.limits.connectTimeoutMs = SecondsToMilliseconds(settings.collectorTimeout);
    collector.limits.totalTimeoutMs = SecondsToMilliseconds(settings.collectorTimeout);
    pipeline.collector = std::move(collector);
  }
  // Built before the two clients, which are constructed on it; UninstallServices takes them down
  // the other way round.
  events_ = std::make_unique<services::EventPipeline>(std::move(pipeline));
  analytics_.SetEvents(events_.get());
  gameAnalytics_ = std::make_unique<services::GameAnalyticsClient>(*events_);
  services::GameAnalyticsClient::Use(gameAnalytics_.get());
  social_ = std::make_unique<services::SocialNetworkClient>(*events_, settings.socialAppId);
  services::SocialNetworkClient::Use(social_.get());
}

// After the engine: the components that use the clients are gone by then.
void GameSession::UninstallServices() {
  // Each client is withdrawn from global use only if it is still the current one, and before it is
  // destroyed.
  if (services::SocialNetworkClient::Current() == social_.get()) services::SocialNetworkClient::Use(nullptr);
  if (services::GameAnalyticsClient::Current() == gameAnalytics_.get()) services::GameAnalyticsClient::Use(nullptr);
  // Analytics lets go of the pipeline before events_ is destroyed below.
  analytics_.SetEvents(nullptr);
  social_.reset();
  gameAnalytics_.reset();
  events_.reset();
}

void GameSession::InstallRemoteConfig(const ServiceSettings& settings) {
  services::HttpRemoteConfig::Options remote;
  const std::string url = options_.remoteConfigUrl.value_or(settings.remoteConfigUrl);
  // With an empty URL, baseUrl keeps the value it has in a fresh Options.
  if (!url.empty()) remote.baseUrl = url;
  remote.cacheFolder = options_.dataFolder;
  remote.limits.connectTimeoutMs = SecondsToMilliseconds(settings.remoteConfigConnectTimeout);
  // BootDeadline reads this total back, so a longer time-out here also gives boot more time.
  remote.limits.totalTimeoutMs = SecondsToMilliseconds(settings.remoteConfigTimeout);
  remote.limits.maxBodyBytes = static_cast<std::size_t>(std::max(0, settings.remoteConfigMaxBytes));
  remoteConfig_ = std::make_unique<services::HttpRemoteConfig>(std::move(remote));
  // Connected before the first scene loads, so a fetch begun by the boot scene cannot complete
  // unnoticed.
  remoteConfig_->FetchCompleted.Add([this](Core::Remote::ConfigOrigin origin) { boot_.origin = origin; });
  Core::Remote::RemoteConfigService::Use(remoteConfig_.get());
}

void GameSession::OnSceneLoaded(int buildIndex) {
  if (buildIndex != kMainSceneIndex) return;
  const engine::Scene& scene = engine_->scene();
  boot_.mainSceneLoadedAt = engine::Time::Clock();
  boot_.mainSceneLoadedAfterWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - openedAt_).count();
  // The request time comes from the component found in the main scene itself. Without one there,
  // mainSceneRequestedAt stays unset.
  if (const Managers::RemoteConfig* boot = scene.FindComponent<Managers::RemoteConfig>())
    boot_.mainSceneRequestedAt = boot->MainSceneRequestedAt();
  hub_ = engine::Ref<NoTemplateActionManager>(scene.FindComponent<NoTemplateActionManager>());
  supply_ = engine::Ref<BoardBallController>(scene.FindComponent<BoardBallController>());
  upgrades_ = engine::Ref<UpgradeController>(scene.FindComponent<UpgradeController>());
  boards_ = engine::Ref<BoardLevelController>(scene.FindComponent<BoardLevelController>());
  if (hub_ && boards_) record_.Attach(*hub_, *boards_);
  // The baseline for PurchasesThisRun, taken as the scene loads and before a purchase can be made
  // in it.
  if (upgrades_)
    for (std::size_t path = 0; path < levelsAtLoad_.size(); ++path)
      levelsAtLoad_[path] = upgrades_->ReturnUpgradeLevel(static_cast<DefaultNamespace::UpgradePaths>(path));
}

// The level now less the level at load: 5 now and 2 then make 3 purchases. Without the upgrade
// controller the answer is 0, not a negative count.
int GameSession::PurchasesThisRun(DefaultNamespace::UpgradePaths path) const {
  const UpgradeController* upgrades = upgrades_.Get();
  if (!upgrades) return 0;
  return upgrades->ReturnUpgradeLevel(path) - levelsAtLoad_[static_cast<std::size_t>(path)];
}

// Needs an engine, so Open, OpenScene or Start must have got that far first.
void GameSession::Frame() { engine_->Frame(engine_->HeadlessFrameDelta()); }

void GameSession::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

NoTemplateActionManager* GameSession::hub() const { return hub_.Get(); }
BoardBallController* GameSession::supply() const { return supply_.Get(); }
UpgradeController* GameSession::upgrades() const { return upgrades_.Get(); }
BoardLevelController* GameSession::boards() const { return boards_.Get(); }
