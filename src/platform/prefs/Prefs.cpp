/*
 * Forwards each static preference call to the store installed at that moment, or to a process-wide
 * in-memory store when none is installed, so callers need no store of their own.
 */
#include "platform/prefs/Prefs.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

namespace {
std::atomic<PreferenceStore*>& Installed() {
  static std::atomic<PreferenceStore*> installed{nullptr};
  return installed;
}

// Built on first need; values set here are not carried over to a store installed later.
PreferenceStore& ProcessFallback() {
  static const std::unique_ptr<PreferenceStore> fallback = PreferenceStore::OpenInMemory();
  return *fallback;
}
}  // namespace

// Returns the previous store so a caller can put it back. Nothing here owns the pointer: a store
// must outlive its installation and any call already using it, since the atomic protects only the
// swap.
PreferenceStore* Prefs::Use(PreferenceStore* store) { return Installed().exchange(store); }

PreferenceStore& Prefs::Current() {
  PreferenceStore* store = Installed().load();
  return store != nullptr ? *store : ProcessFallback();
}

int Prefs::GetInt(std::string_view key, int def) { return Current().GetInt(key, def); }
float Prefs::GetFloat(std::string_view key, float def) { return Current().GetFloat(key, def); }
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  return Current().GetString(key, def);
}
bool Prefs::SetInt(std::string_view key, int value) { return Current().SetInt(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return Current().SetFloat(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) {
  return Current().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
std::optional<std::int64_t> Prefs::GetWideInt(std::string_view key) { return Current().GetWideInt(key); }
void Prefs::WarnOnce(const std::string& text) { Current().WarnOnce(text); }

// Skips the fallback, which has no file to write back to.
void Prefs::RetryUnwritten() {
  if (PreferenceStore* store = Installed().load()) store->RetryUnwritten(std::chrono::steady_clock::now());
}

}  // namespace engine
