#pragma once

#include <optional>
#include <string>

#include "framework/core/IStats.h"
#include "framework/managers/Singleton.h"
#include "framework/remote/ConfigOrigin.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}
namespace Core::Remote {
class RemoteConfigService;
class RemoteAppConfig;
}  // namespace Core::Remote

namespace Managers {

// The boot scene's one component: before its first frame it subscribes to the installed
// remote-configuration service, sets the service's environment from the settings asset
// "KorvidSettings", starts a fetch with the empty attribute records, notes the game-clock time
// boot began and makes its object a root that survives scene loads. When the fetch completes
// (ApplyRemoteSettings, on the frame thread) it logs the origin's info line, becomes ready
// and, when increaseSceneOnLoad is set, loads the main scene on the first frame at which at
// least minimumWaitDuration game seconds have passed since boot began.
//
// For the rest of the run it answers typed look-ups of the current configuration, each with
// the caller's default (a warning names a key the configuration lacks), and its diagnostics
// text. Without an installed service it logs one error and never becomes ready.
class RemoteConfig : public Singleton<RemoteConfig>, public Core::Interfaces::IStats {
 public:
  static constexpr const char* kNotReadyText = "<color=#FF0000> Remote config is not ready! </color>";

  bool isDataReady = false;
  bool increaseSceneOnLoad = false;
  int mainSceneIndex = 1;
  float minimumWaitDuration = 4;

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue) const;
  float GetFloat(const std::string& key, float defaultValue) const;
  std::string GetString(const std::string& key, std::string defaultValue) const;
  bool GetBool(const std::string& key, bool defaultValue) const;
  engine::Vector3 GetVector3(const std::string& key, engine::Vector3 defaultValue) const;
  std::string GetStats() override;

  // The fetch-completed handler.
  void ApplyRemoteSettings(Core::Remote::ConfigOrigin origin);

  // When this run asked for the main scene (game-clock seconds), once it has.
  std::optional<double> MainSceneRequestedAt() const { return requestedAt_; }

  void OnBeforeFirstFrame() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  static Core::Remote::RemoteConfigService* Service();
  const Core::Remote::RemoteAppConfig& Config() const;
  // True when the key is there; otherwise logs the missing-key warning.
  bool Found(const std::string& key) const;
  void Unsubscribe();
  engine::Routine LoadMainScene();

  float _bornTime = 0;
  std::optional<double> requestedAt_;
};

}  // namespace Managers
