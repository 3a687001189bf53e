#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Json.h"

namespace Core::Remote {

// The app configuration a fetch delivered: one JSON object whose members are the settings,
// kept in the order the server's file lists them.
//
// Typed reads convert where the meaning is plain and fall back to the caller's default
// otherwise: a number reads as int (truncated toward zero, clamped to the int range), float
// (when a float can hold it) or bool (non-zero); a bool reads as 0/1; a string holding a number
// or "true"/"false" reads as that. GetString gives a string member as it stands and any other
// value as its JSON text; GetJson gives a string member's text (JSON sent as a string) and any
// other value as JSON.
class RemoteAppConfig {
 public:
  // How deep a value may lie below the settings object (its own members are level 1). Deeper
  // values are refused as they are read: writing them out again (raw text, JSON reads) recurses
  // once a level, and a body of brackets alone would run past the stack.
  static constexpr int kMaxDepth = 64;

  RemoteAppConfig() = default;
  // `settings` must be an object; anything else leaves the configuration empty.
  explicit RemoteAppConfig(engine::Json settings);

  // Reads settings text as it comes from the server or the cache: a JSON object nested at most
  // kMaxDepth deep. Otherwise nullopt, with `problem` saying what the text is instead ("is not
  // JSON", "is not a JSON object", "nests deeper than 64 levels").
  static std::optional<engine::Json> Parse(std::string_view text, std::string& problem);
  // `value` as a float; none when it lies beyond the float range (converting it is undefined).
  static std::optional<float> ToFloat(double value);

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string defaultValue) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
  std::string GetJson(std::string_view key, std::string defaultValue) const;
  // The keys in file order.
  std::vector<std::string> GetKeys() const;
  // The value as text: a string as it stands, anything else as JSON; nothing for a missing key.
  std::optional<std::string> GetRawText(std::string_view key) const;
  // The same text for a value in hand (a walk over Settings() need not look each key up again:
  // a look-up goes through the members one by one).
  static std::string RawTextOf(const engine::Json& value);

  const engine::Json& Settings() const { return settings_; }

 private:
  const engine::Json* Find(std::string_view key) const;
  std::optional<double> AsNumber(const engine::Json& value) const;

  engine::Json settings_ = engine::Json::object();
};

}  // namespace Core::Remote
