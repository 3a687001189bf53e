#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/GameSession.h"
#include "platform/core/Time.h"

namespace scene_testing {

// Points `inUse` at a copy of the `shipped` assets under `copy` (made on first use) in which
// `file` (relative to the assets folder) has `authored` replaced by `edited`: the shipped game
// with one design change.
inline void EditAssetCopy(const std::filesystem::path& shipped, const std::filesystem::path& copy,
                          std::filesystem::path& inUse, const std::filesystem::path& file, const std::string& authored,
                          const std::string& edited) {
  if (inUse != copy) std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
  inUse = copy;
  std::ifstream in(copy / file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find(authored);
  ASSERT_NE(at, std::string::npos) << file << " no longer holds " << authored;
  text.replace(at, authored.size(), edited);
  std::ofstream(copy / file, std::ios::trunc) << text;
}

// Runs frames of `session` until `done` holds or `seconds` of game time have passed; whether it held.
inline bool RunSessionUntil(GameSession& session, const std::function<bool()>& done, double seconds) {
  const double until = engine::Time::Clock() + seconds;
  while (!done()) {
    if (engine::Time::Clock() >= until) return false;
    session.Frame();
  }
  return true;
}

}  // namespace scene_testing
