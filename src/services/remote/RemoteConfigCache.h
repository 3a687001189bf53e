#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/Json.h"

namespace services {

// The last good remote settings of one environment, kept as a file in the data folder. A write
// replaces the file atomically (a temporary beside it, written, flushed to the disk, renamed
// over it), so a crash or a full disk leaves the old cache or the new one, never half of one.
class RemoteConfigCache {
 public:
  explicit RemoteConfigCache(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& File() const { return file_; }

  // The cached settings: nullopt when there is no file (problem empty) or when the file cannot
  // be read or is not settings (RemoteAppConfig::Parse; problem says which and why).
  std::optional<engine::Json> Read(std::string& problem) const;
  // Replaces the cache with `body` (a JSON object already checked); false with the reason.
  bool Write(std::string_view body, std::string& problem) const;

 private:
  std::filesystem::path file_;
};

}  // namespace services
