// Feeds one input as a server's settings reply and as the cached-settings file: the parser, every
// typed read, the level funnel and the vector read of every key, and the overlay's listing.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "framework/managers/LevelRemote.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "platform/log/Log.h"
#include "services/remote/RemoteConfigCache.h"

namespace {

const std::filesystem::path& CacheFile() {
  // The process id in the name keeps fuzzing processes that run side by side from overwriting each
  // other's file.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("remote-settings-fuzz-" + std::to_string(::getpid()) + ".json");
  return file;
}

// `settings` supplies only the key names and the text for the level parser; the typed reads go
// through `remote`, so callers give the same settings to the service first.
void ReadEveryKey(Managers::RemoteConfig& remote, const engine::Json& settings) {
  const Core::Remote::RemoteAppConfig config(settings);
  for (const std::string& key : config.GetKeys()) {
    remote.GetInt(key, -1);
    remote.GetFloat(key, 0.5f);
    remote.GetBool(key, true);
    remote.GetString(key, "default");
    remote.GetVector3(key, {1, 2, 3});
    // Not looked at: text that is no level is an ordinary outcome here.
    std::string error;
    Managers::LevelRemote::Parse(config.GetJson(key, "{}"), error);
  }
  remote.GetStats();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = [] {
    engine::Log::SetSink([](engine::LogSeverity, std::string_view) {});
    return true;
  }();
  (void)silenced;
  // Both statics carry over from input to input; `remote`, made second, is destroyed first.
  static remote_testing::ScriptedRemoteConfig service;  // installed while it lives
  static Managers::RemoteConfig remote;
  remote.isDataReady = true;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  if (std::optional<engine::Json> settings = Core::Remote::RemoteAppConfig::Parse(text, problem)) {
    service.SetConfig(*settings);
    ReadEveryKey(remote, *settings);
  }
  // The temporary stream closes at the end of this statement, so the whole input is on disk before
  // the cache reads it; truncation drops the tail of a longer earlier input.
  std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
  if (std::optional<engine::Json> cached = services::RemoteConfigCache(CacheFile()).Read(problem)) {
    service.SetConfig(*cached);
    ReadEveryKey(remote, *cached);
  }
  return 0;
}
