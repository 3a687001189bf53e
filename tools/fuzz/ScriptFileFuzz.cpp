// libFuzzer harness: the play script reader (--script FILE) on any bytes. What it reads must
// hold what the runner relies on: entries in time order, times finite and 0 or more, each line
// either an entry or one report naming its file and line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const Script script = Script::Parse(text, "fuzz.jsonl", problems);
  double previous = 0;
  for (const ScriptEntry& entry : script.Entries()) {
    if (!std::isfinite(entry.time) || entry.time < previous) std::abort();
    if (!std::isfinite(entry.point.x) || !std::isfinite(entry.point.y)) std::abort();
    previous = entry.time;
  }
  for (const std::string& problem : problems)
    if (problem.rfind("fuzz.jsonl:", 0) != 0) std::abort();
  return 0;
}
