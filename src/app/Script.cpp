/*
 * Turns a text of one JSON object per line into a time-ordered list of input actions and calls.
 * Load reads the file and passes its text to Parse, which hands each line that is not blank or a
 * comment to ReadLine; that checks the time, finds the single action and lets ReadAction fill in
 * the fields for its kind. The helpers report trouble by throwing BadLine, which Parse catches for
 * each line, so one bad line is noted with its place and the others are still read.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/CommandLine.h"

namespace {

using engine::Json;
using Kind = ScriptEntry::Kind;

// The action keys of a line, one per kind.
constexpr std::array<std::pair<std::string_view, Kind>, 6> kActions = {{
    {"tap", Kind::Tap},
    {"fingerDown", Kind::FingerDown},
    {"fingerUp", Kind::FingerUp},
    {"keyDown", Kind::KeyDown},
    {"keyUp", Kind::KeyUp},
    {"call", Kind::Call},
}};

// A line that cannot be read: the reason, without the place (added by the caller).
struct BadLine : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Builds the quoted list for error messages from the table itself, so a new action shows up there
// without further edits.
std::string ActionList() {
  std::string list;
  for (const auto& [name, kind] : kActions) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  return list;
}

engine::Vector2 ReadPoint(const Json& value, std::string_view what) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw BadLine(std::string(what) + " needs a screen point [x, y] in pixels (got " + value.dump() + ")");
  // Checked before the narrowing below: 1e39 is a valid double but lies beyond the largest float,
  // about 3.4e38.
  if (!Script::FitsFloat(value[0]) || !Script::FitsFloat(value[1])) throw BadLine(std::string(what) + " needs finite numbers");
  return {value[0].get<float>(), value[1].get<float>()};
}

// The returned reference points into the object passed in, so it is valid only as long as that
// object lives.
const Json& Member(const Json& object, std::string_view action, const char* name) {
  if (!object.is_object()) throw BadLine("\"" + std::string(action) + "\" needs an object with \"" + name + "\"");
  const auto found = object.find(name);
  if (found == object.end()) throw BadLine("\"" + std::string(action) + "\" needs \"" + name + "\"");
  return *found;
}

std::int64_t ReadFinger(const Json& action, std::string_view name) {
  const Json& finger = Member(action, name, "finger");
  if (!finger.is_number_integer()) throw BadLine("\"finger\" needs a whole number (got " + finger.dump() + ")");
  // The parser holds non-negative whole numbers as unsigned, so 9223372036854775808 gets this far;
  // converting it to a signed value would turn it negative.
  if (finger.is_number_unsigned() && finger.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
    throw BadLine("\"finger\" " + finger.dump() + " is too large (at most " +
                  std::to_string(std::numeric_limits<std::int64_t>::max()) + ")");
  return finger.get<std::int64_t>();
}

engine::Key ReadKey(const Json& value) {
  if (value.is_string()) {
    const std::string& name = value.get_ref<const std::string&>();
    // Tries every key's name for an exact match, so case matters: "Space" is found and "space" is
    // not.
    for (std::size_t i = 0; i < engine::kKeyCount; ++i)
      if (engine::KeyName(static_cast<engine::Key>(i)) == name) return static_cast<engine::Key>(i);
  }
  throw BadLine("no key is called " + value.dump() + " (keys are named like \"A\", \"7\", \"Space\", \"Left\", \"F5\")");
}

std::string ReadName(const Json& call, const char* name) {
  const Json& value = Member(call, "call", name);
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    throw BadLine(std::string("\"") + name + "\" needs a name (got " + value.dump() + ")");
  return value.get<std::string>();
}

// Expects the kind to be set already, as it alone decides which fields are filled; the others keep
// their defaults.
void ReadAction(ScriptEntry& entry, std::string_view name, const Json& action) {
  switch (entry.kind) {
    case Kind::Tap: entry.point = ReadPoint(action, "\"tap\""); break;
    case Kind::FingerDown:
      entry.finger = ReadFinger(action, name);
      entry.point = ReadPoint(Member(action, name, "point"), "\"point\"");
      break;
    case Kind::FingerUp: entry.finger = ReadFinger(action, name); break;
    case Kind::KeyDown:
    case Kind::KeyUp: entry.key = ReadKey(action); break;
    case Kind::Call:
      entry.object = ReadName(action, "object");
      entry.component = ReadName(action, "component");
      entry.operation = ReadName(action, "operation");
      // Optional, and taken over as it stands with no check of its type.
      if (const auto argument = action.find("argument"); argument != action.end()) entry.argument = *argument;
      // A misspelt field such as "argumnet" is reported here instead of being silently dropped.
      for (const auto& [key, value] : action.items())
        if (key != "object" && key != "component" && key != "operation" && key != "argument")
          throw BadLine("\"call\" has no field \"" + key + "\" (it takes object, component, operation, argument)");
      break;
  }
}

// Throws BadLine at the first problem found, so a line with two mistakes reports one at a time.
ScriptEntry ReadLine(std::string_view text, std::size_t line) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& error) {  // malformed, or a number no double holds (1e400)
    throw BadLine(std::string("not a JSON line: ") + error.what());
  }
  if (!json.is_object()) throw BadLine("an entry is a JSON object with \"time\" and one action");
  ScriptEntry entry;
  entry.line = line;
  const auto time = json.find("time");
  if (time == json.end() || !time->is_number()) throw BadLine("\"time\" needs a number of seconds");
  entry.time = time->get<double>();
  if (!std::isfinite(entry.time) || entry.time < 0)
    throw BadLine("\"time\" needs a number of seconds, 0 or more (got " + time->dump() + ")");
  // A later entry would keep a headless run going for longer than --seconds may ask.
  if (entry.time > CommandLine::kMaxSeconds)
    throw BadLine("\"time\" " + time->dump() + " is later than a run can last (at most " +
                  std::to_string(static_cast<long long>(CommandLine::kMaxSeconds)) + " seconds)");
  std::string_view actionName;
  // Goes through all the fields even after an action is found, so that a second action or an
  // unknown key is refused whatever its position.
  for (const auto& [key, value] : json.items()) {
    if (key == "time") continue;
    const auto known = std::ranges::find(kActions, key, &std::pair<std::string_view, Kind>::first);
    if (known == kActions.end()) throw BadLine("unknown field \"" + key + "\" (an entry has \"time\" and one of " + ActionList() + ")");
    if (!actionName.empty()) throw BadLine("one action per line (found \"" + std::string(actionName) + "\" and \"" + key + "\")");
    // Takes the table's text rather than the loop's key, so the view stays valid after the loop.
    actionName = known->first;
    entry.kind = known->second;
  }
  if (actionName.empty()) throw BadLine("no action (an entry has one of " + ActionList() + ")");
  ReadAction(entry, actionName, json.at(std::string(actionName)));
  return entry;
}

bool IsSkipped(std::string_view line) {
  // The carriage return counts as blank, so an empty line in a file with Windows line ends is
  // skipped too. A '#' may be indented.
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

// Returns nothing, with the error set, only when the file itself cannot be read. Bad lines do not
// fail the load: they land in problems beside a script holding the good ones, and the caller has
// to look at both.
std::optional<Script> Script::Load(const std::filesystem::path& file, std::vector<std::string>& problems,
                                   std::string& error) {
  // A folder opens like a file and reads as nothing: it would play as an empty script.
  std::error_code ignored;
  // For a missing path this is simply false, and the failed open below reports it.
  if (std::filesystem::is_directory(file, ignored)) {
    error = "the script " + file.string() + " is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the script " + file.string() + " could not be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file does not set the bad state, so it passes as a script without entries.
  if (in.bad()) {
    error = "the script " + file.string() + " could not be read";
    return std::nullopt;
  }
  return Parse(text.str(), file.string(), problems);
}

Script Script::Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& problems) {
  Script script;
  script.fileName_ = fileName;
  std::size_t line = 0;
  for (std::size_t begin = 0; begin <= text.size();) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string_view content = text.substr(begin, end - begin);
    // The line number and the start move on before the skip test, so comments and blank lines
    // still count and the reported numbers match the file.
    ++line;
    begin = end + 1;
    if (IsSkipped(content)) continue;
    try {
      script.entries_.push_back(ReadLine(content, line));
    } catch (const BadLine& bad) {
      problems.push_back(script.Where(line) + bad.what());
    }
  }
  // Stable, so entries with equal times keep their order in the file: a finger down and up both at
  // 2 seconds stay in that sequence.
  std::ranges::stable_sort(script.entries_, {}, &ScriptEntry::time);
  return script;
}

bool Script::FitsFloat(const engine::Json& value) {
  // Compares as a double, before any narrowing; a value that is not a number gives false without
  // being converted.
  return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// The last entry is the latest only because Parse sorted them by time.
double Script::EndTime() const { return entries_.empty() ? 0 : entries_.back().time; }

// Gives a prefix such as "demo.txt:3: ", ready to be followed by the reason.
std::string Script::Where(std::size_t line) const { return fileName_ + ":" + std::to_string(line) + ": "; }
