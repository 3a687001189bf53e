#pragma once

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Settings {

// The build's identity and the remote-configuration environment it fetches, read from the
// settings asset "KorvidSettings" (assets/settings/KorvidSettings.json). Only the environment
// is read at run time; the rest describes the build.
struct KorvidSettings {
  static constexpr const char* kAssetName = "KorvidSettings";

  std::string gameName;
  std::string bundleID;
  int bundleVersionCode = 0;
  std::string remoteConfigEnvironmentID;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Settings
