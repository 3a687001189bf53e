/*
 * Reads typed settings out of one JSON object without throwing on odd content. Parse checks
 * incoming text and yields the object that the constructor then takes over. The typed getters go
 * through Find and, for numbers, through AsNumber, which brings numbers, booleans and numeric
 * strings to a double before each getter narrows it to its own type. Text reads go through
 * RawTextOf instead.
 */
#include "framework/remote/RemoteAppConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Core::Remote {

RemoteAppConfig::RemoteAppConfig(engine::Json settings) {
  // Otherwise settings_ keeps its initial empty object, which the look-ups and GetKeys rely on.
  if (settings.is_object()) settings_ = std::move(settings);
}

std::optional<engine::Json> RemoteAppConfig::Parse(std::string_view text, std::string& problem) {
  bool tooDeep = false;
  // The parser's depth is 0 at the settings object; what lies deeper than the limit is not kept.
  const engine::Json::parser_callback_t watchDepth = [&tooDeep](int depth, engine::Json::parse_event_t, engine::Json&) {
    // Returning false only drops the value and parsing goes on, so the result could still be a
    // valid object with parts missing; the flag is what makes Parse refuse it.
    if (depth <= kMaxDepth) return true;
    tooDeep = true;
    return false;
  };
  engine::Json settings = engine::Json::parse(text, watchDepth, /*allow_exceptions=*/false);
  problem.clear();
  if (tooDeep) problem = "nests deeper than " + std::to_string(kMaxDepth) + " levels";
  else if (settings.is_discarded()) problem = "is not JSON";
  else if (!settings.is_object()) problem = "is not a JSON object";
  if (!problem.empty()) return std::nullopt;
  return settings;
}

// The pointer leads into settings_, so it must not outlive this configuration. A member holding
// JSON null is found: HasKey is true, GetInt gives the default and GetString gives "null".
const engine::Json* RemoteAppConfig::Find(std::string_view key) const {
  const auto found = settings_.find(key);
  return found == settings_.end() ? nullptr : &*found;
}

bool RemoteAppConfig::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<double> RemoteAppConfig::AsNumber(const engine::Json& value) const {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole string must be a number: "12abc" stops early, "1e999" is out of range and "inf" is
  // not finite, so all three are refused.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

int RemoteAppConfig::GetInt(std::string_view key, int defaultValue) const {
  const engine::Json* value = Find(key);
  const std::optional<double> number = value ? AsNumber(*value) : std::nullopt;
  if (!number) return defaultValue;
  constexpr double kLowest = std::numeric_limits<int>::lowest(), kHighest = std::numeric_limits<int>::max();
  // Clamping comes before the cast because converting an out-of-range double to int is undefined.
  // 3e9 becomes 2147483647 and -2.7 becomes -2.
  return static_cast<int>(std::trunc(std::clamp(*number, kLowest, kHighest)));
}

std::optional<float> RemoteAppConfig::ToFloat(double value) {
  // Written as a negated comparison so that NaN, which compares false, is refused too.
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(value);
}

float RemoteAppConfig::GetFloat(std::string_view key, float defaultValue) const {
  const engine::Json* value = Find(key);
  const std::optional<double> number = value ? AsNumber(*value) : std::nullopt;
  return number ? ToFloat(*number).value_or(defaultValue) : defaultValue;
}

std::string RemoteAppConfig::GetString(std::string_view key, std::string defaultValue) const {
  const std::optional<std::string> text = GetRawText(key);
  return text ? *text : std::move(defaultValue);
}

bool RemoteAppConfig::GetBool(std::string_view key, bool defaultValue) const {
  const engine::Json* value = Find(key);
  if (!value) return defaultValue;
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    if (text == "true") return true;
    if (text == "false") return false;
  }
  // Other strings are tried as numbers: "0" is false, "2" is true, and "True" or "yes" gives the
  // default.
  const std::optional<double> number = AsNumber(*value);
  return number ? *number != 0 : defaultValue;
}

std::string RemoteAppConfig::GetJson(std::string_view key, std::string defaultValue) const {
  return GetString(key, std::move(defaultValue));
}

std::vector<std::string> RemoteAppConfig::GetKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : settings_.items()) keys.push_back(key);
  return keys;
}

std::optional<std::string> RemoteAppConfig::GetRawText(std::string_view key) const {
  const engine::Json* value = Find(key);
  if (!value) return std::nullopt;
  return RawTextOf(*value);
}

std::string RemoteAppConfig::RawTextOf(const engine::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Compact output; invalid UTF-8 is written as the replacement character, where the default
  // handler would throw.
  return value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace Core::Remote
