#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptEntry.h"

// A scripted run for designers and tests (--script FILE): JSON lines, one entry each, played
// at their times by ScriptRunner. Blank lines and lines starting with '#' are skipped.
//
//   {"time": 0.5, "tap": [270, 400]}
//   {"time": 1.0, "fingerDown": {"finger": 1, "point": [100, 200]}}
//   {"time": 1.3, "fingerUp": {"finger": 1}}
//   {"time": 2.0, "keyDown": "Space"}
//   {"time": 2.1, "keyUp": "Space"}
//   {"time": 3.0, "call": {"object": "Game Hub", "component": "NoTemplateActionManager",
//                          "operation": "EarnMoney", "argument": 100}}
//
// "time" is in game seconds since the main scene was loaded (0 or more); each line holds it and
// exactly one of the actions above. Entries play in time order, lines of one time in file
// order. A line that cannot be read is reported as "FILE:LINE: reason" and left out; the others
// still play.
class Script {
 public:
  // The script in `file`; nothing (with the reason in `error`) when the file cannot be read.
  // Lines that cannot be read go to `problems`.
  static std::optional<Script> Load(const std::filesystem::path& file, std::vector<std::string>& problems,
                                    std::string& error);
  // The script in `text`, as if read from a file called `fileName`.
  static Script Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& problems);

  const std::string& FileName() const { return fileName_; }
  // In play order.
  const std::vector<ScriptEntry>& Entries() const { return entries_; }
  // The time of the last entry (0 for an empty script).
  double EndTime() const;
  // "FILE:LINE: text", the form of every report about an entry.
  std::string Where(std::size_t line) const;
  // Whether a JSON value is a number a float can hold (larger ones have no float to become).
  static bool FitsFloat(const engine::Json& value);

 private:
  std::string fileName_;
  std::vector<ScriptEntry> entries_;
};
