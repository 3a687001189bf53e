/*
 * Turns the funnel's JSON text into a list of names, checking from the outermost shape inwards so
 * that each step works on a value of known type. The result is all or nothing: the first bad
 * element discards the names read before it.
 */
#include "framework/managers/LevelRemote.h"

#include "platform/registry/Json.h"

namespace Managers {

std::optional<LevelRemote> LevelRemote::Parse(const std::string& text, std::string& error) {
  const engine::Json json = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    error = "it is not valid JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = "it is not a JSON object";
    return std::nullopt;
  }
  // From here a caller can tell "{}" (no result, no error) from a real failure, even if it passed
  // in a string with old text.
  error.clear();
  if (json.empty()) return std::nullopt;
  const auto keys = json.find("levelKeys");
  if (keys == json.end()) {
    error = "it has no \"levelKeys\" member";
    return std::nullopt;
  }
  if (!keys->is_array()) {
    error = "\"levelKeys\" is not an array";
    return std::nullopt;
  }
  LevelRemote funnel;
  for (const engine::Json& key : *keys) {
    if (!key.is_string()) {
      // A structure is named, not written out: it may nest deeper than writing can recurse.
      const std::string what = key.is_primitive() ? key.dump() : std::string(key.is_array() ? "an array" : "an object");
      // For ["Forest", 3] the text reads: "levelKeys" holds 3, which is not a string.
      error = "\"levelKeys\" holds " + what + ", which is not a string";
      return std::nullopt;
    }
    funnel.levelKeys.push_back(key.get<std::string>());
  }
  return funnel;
}

}  // namespace Managers
