#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// What game code calls to read and write preferences: a static front for the current
// PreferenceStore, so gameplay code needs no store passed around.
//
// The engine owns the store (usually the file in the data folder) and installs it with
// Use(&store); it must call Use(nullptr) before destroying it. Until a store is installed, and
// after Use(nullptr), calls go to a process-wide in-memory store that is created on first use
// and lives until exit, so a call never crashes; what it holds is not saved, and it is kept
// apart from any installed store (switching back to it later shows its earlier values).
//
// Like PreferenceStore itself, every call is safe from any thread; Use() swaps atomically,
// but the caller must make sure no call on the old store is still running when it destroys it.
class Prefs {
 public:
  Prefs() = delete;

  // Returns the store that was installed before (nullptr if it was the in-memory one).
  static PreferenceStore* Use(PreferenceStore* store);
  static PreferenceStore& Current();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // The stored int at full width; see PreferenceStore::GetWideInt.
  static std::optional<std::int64_t> GetWideInt(std::string_view key);
  static void WarnOnce(const std::string& text);

  // Called by the engine once a frame: writes back what the store's file refused, when it is
  // time to try again. Does nothing without an installed store.
  static void RetryUnwritten();
};

}  // namespace engine
