/*
 * Turns a boot report into JSON for the records and into a short phrase; both treat an unset
 * origin as a boot without settings.
 */
#include "app/BootRecord.h"

namespace {

// An unset value becomes an explicit null, so its key is still written.
template <class T>
engine::Json OrNull(const std::optional<T>& value) {
  return value ? engine::Json(*value) : engine::Json(nullptr);
}

}  // namespace

engine::Json BootRecord::ToJson(const GameSession::BootReport& boot) {
  // The enum goes out as its number, so renumbering ConfigOrigin would change the meaning of
  // written files.
  const std::optional<int> origin = boot.origin ? std::optional<int>(static_cast<int>(*boot.origin)) : std::nullopt;
  return {{"origin", OrNull(origin)},
          {"mainSceneRequestedAt", OrNull(boot.mainSceneRequestedAt)},
          {"mainSceneLoadedAt", OrNull(boot.mainSceneLoadedAt)},
          {"mainSceneLoadedAfterWallSeconds", OrNull(boot.mainSceneLoadedAfterWallSeconds)}};
}

const char* BootRecord::OriginName(const GameSession::BootReport& boot) {
  if (!boot.origin) return "no settings";
  switch (*boot.origin) {
    case Core::Remote::ConfigOrigin::Remote: return "fresh settings";
    case Core::Remote::ConfigOrigin::Cached: return "cached settings";
    case Core::Remote::ConfigOrigin::Default: return "default settings";
  }
  // Reached only by a value outside the three cases.
  return "no settings";
}
