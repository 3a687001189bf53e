/*
 * Carries the boot from fetch to main scene, then serves look-ups for the rest of the run.
 * OnBeforeFirstFrame subscribes and starts the fetch; the service answers through
 * ApplyRemoteSettings, which sets isDataReady and may start the LoadMainScene routine. The typed
 * getters go through Found and then Config, which asks for the service's current configuration at
 * each call, so no values are cached here. Both quitting and destruction end the subscription.
 */
#include "framework/managers/RemoteConfig.h"

#include <optional>
#include <utility>

#include "framework/managers/KorvidSettings.h"
#include "framework/remote/RemoteConfigService.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/Json.h"

using Core::Remote::ConfigOrigin;
using Core::Remote::RemoteAppConfig;
using Core::Remote::RemoteConfigService;

namespace Managers {

RemoteConfigService* RemoteConfig::Service() { return RemoteConfigService::Current(); }

const RemoteAppConfig& RemoteConfig::Config() const {
  // A shared empty configuration that lives as long as the program, so a reference can be returned
  // when no service is installed and look-ups simply find no key.
  static const RemoteAppConfig kNone;
  const RemoteConfigService* service = Service();
  return service ? service->AppConfig() : kNone;
}

void RemoteConfig::OnBeforeFirstFrame() {
  RemoteConfigService* service = Service();
  if (service) {
    // Subscribed before the fetch starts, so its completion cannot be missed.
    service->FetchCompleted.Add(this, &RemoteConfig::ApplyRemoteSettings);
    engine::AssetLibrary* library = engine::AssetLibrary::Current();
    const auto* settings =
        library ? library->LoadSettings<Settings::KorvidSettings>(Settings::KorvidSettings::kAssetName) : nullptr;
    // The environment has to be set before FetchConfigs for this fetch to use it. Without the
    // settings asset the fetch still runs, with whatever environment the service already has.
    if (settings) service->SetEnvironmentID(settings->remoteConfigEnvironmentID);
    service->FetchConfigs(Core::Remote::UserAttributes{}, Core::Remote::AppAttributes{});
  } else {
    engine::Log::Error("RemoteConfig: no remote-configuration service is installed; the settings never become ready");
  }
  _bornTime = static_cast<float>(engine::Time::Clock());
  // The object is detached first, so that it is a root and no parent can take it along when a
  // scene is unloaded.
  transform().SetParent(nullptr);
  gameObject().DontDestroyOnLoad();
}

void RemoteConfig::ApplyRemoteSettings(ConfigOrigin origin) {
  // The origin only chooses the log line; cached and default values make the component ready just
  // as remote ones do.
  switch (origin) {
    case ConfigOrigin::Remote: engine::Log::Info("New settings loaded this session; update values accordingly."); break;
    case ConfigOrigin::Cached:
      engine::Log::Info("No settings loaded this session; using cached values from a previous session.");
      break;
    case ConfigOrigin::Default: engine::Log::Info("No settings loaded this session; using default values."); break;
  }
  isDataReady = true;
  if (increaseSceneOnLoad) StartRoutine(LoadMainScene());
}

// The wait is counted from boot, not from the end of the fetch. With a minimum of 4 s, a fetch
// that took 3 s leaves about 1 s to wait, and one that took 6 s leaves none.
engine::Routine RemoteConfig::LoadMainScene() {
  while (engine::Time::Clock() - _bornTime < minimumWaitDuration) co_await engine::NextFrame{};
  requestedAt_ = engine::Time::Clock();
  if (engine::Engine* engine = engine::Engine::Current()) engine->LoadScene(mainSceneIndex);
}

void RemoteConfig::Unsubscribe() {
  if (RemoteConfigService* service = Service()) service->FetchCompleted.Remove(this, &RemoteConfig::ApplyRemoteSettings);
}

void RemoteConfig::OnApplicationQuit() { Unsubscribe(); }

// A duplicate removed at creation, or the instance torn down with the engine, must not stay
// subscribed to a service that outlives it.
void RemoteConfig::OnDestroy() { Unsubscribe(); }

bool RemoteConfig::Found(const std::string& key) const {
  if (HasKey(key)) return true;
  engine::Log::Warning("Key not found: " + key);
  return false;
}

bool RemoteConfig::HasKey(const std::string& key) const { return Config().HasKey(key); }

// The getters share one pattern: a missing key is warned about and gives the caller's default, and
// for a present key the default is passed on to the configuration's own getter.
int RemoteConfig::GetInt(const std::string& key, int defaultValue) const {
  return Found(key) ? Config().GetInt(key, defaultValue) : defaultValue;
}

float RemoteConfig::GetFloat(const std::string& key, float defaultValue) const {
  return Found(key) ? Config().GetFloat(key, defaultValue) : defaultValue;
}

std::string RemoteConfig::GetString(const std::string& key, std::string defaultValue) const {
  // Only the chosen branch is evaluated, so defaultValue has not been moved from when the key is
  // missing.
  return Found(key) ? Config().GetString(key, std::move(defaultValue)) : defaultValue;
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
  return Found(key) ? Config().GetBool(key, defaultValue) : defaultValue;
}

engine::Vector3 RemoteConfig::GetVector3(const std::string& key, engine::Vector3 defaultValue) const {
  if (!Found(key)) return defaultValue;
  // Exceptions are off, so malformed text gives a discarded value, which fails the is_object test
  // below.
  const engine::Json parsed = engine::Json::parse(Config().GetJson(key, ""), nullptr, false);
  engine::Vector3 vector;
  bool valid = parsed.is_object();
  // Each pair links a member name to the component it fills. An absent name is skipped and keeps
  // the component's initial value, not the caller's; {"x": 1} is therefore valid.
  for (auto [name, member] : {std::pair{"x", &vector.x}, std::pair{"y", &vector.y}, std::pair{"z", &vector.z}}) {
    if (!valid) break;
    const auto found = parsed.find(name);
    if (found == parsed.end()) continue;
    // A member that is present but not a number, or that ToFloat cannot convert, rejects the whole
    // vector: {"x": 1, "y": "2"} returns the default and not a mix of both.
    const std::optional<float> number =
        found->is_number() ? RemoteAppConfig::ToFloat(found->get<double>()) : std::nullopt;
    if (!number) valid = false;
    else *member = *number;
  }
  if (valid) return vector;
  engine::Log::Error("Vector data is not valid: " + key);
  return defaultValue;
}

std::string RemoteConfig::GetStats() {
  if (!isDataReady) return kNotReadyText;
  // One walk in the service's order: looking every key up again would cost the square of the
  // key count, every frame the overlay shows.
  std::string stats;
  // Gives one "key: value" line per setting, each ended by a line break; a ready but empty
  // configuration gives an empty text.
  for (const auto& [key, value] : Config().Settings().items()) {
    stats += key;
    stats += ": ";
    stats += RemoteAppConfig::RawTextOf(value);
    stats += '\n';
  }
  return stats;
}

void RemoteConfig::Register(engine::ComponentRegistry& registry) {
  registry.Register<RemoteConfig>("RemoteConfig")
      .Field("isDataReady", &RemoteConfig::isDataReady)
      .Field("increaseSceneOnLoad", &RemoteConfig::increaseSceneOnLoad)
      .Field("mainSceneIndex", &RemoteConfig::mainSceneIndex)
      .Range(1, 1023)  // never the boot scene itself, which would boot for ever
      .Field("minimumWaitDuration", &RemoteConfig::minimumWaitDuration)
      .Range(0, 600);
}

}  // namespace Managers
