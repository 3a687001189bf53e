/*
 * Ties each entry name of the settings asset to its struct member; the names must match the
 * asset's, so renaming one means changing both.
 */
#include "framework/managers/KorvidSettings.h"

#include "platform/registry/ComponentRegistry.h"

namespace Settings {

void KorvidSettings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterPlain<KorvidSettings>("KorvidSettings")
      .Field("gameName", &KorvidSettings::gameName)
      .Field("bundleID", &KorvidSettings::bundleID)
      .Field("bundleVersionCode", &KorvidSettings::bundleVersionCode)
      .Field("remoteConfigEnvironmentID", &KorvidSettings::remoteConfigEnvironmentID);
}

}  // namespace Settings
