// libFuzzer harness: the game's command line on any arguments. The input is the argument list,
// NUL bytes between arguments. Parsing never throws; it either gives options or one error line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back().push_back(static_cast<char>(data[i]));
  }
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  // One line, unless the arguments themselves hold a line break (they are quoted as given).
  const bool brokenArgument = std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.find('\n') != a.npos; });
  if (!brokenArgument && error.find('\n') != std::string::npos) std::abort();
  if (options.frames && *options.frames < 0) std::abort();
  if (options.seconds && !(*options.seconds >= 0 && *options.seconds <= CommandLine::kMaxSeconds)) std::abort();
  if (options.volume && !(*options.volume >= 0 && *options.volume <= 1)) std::abort();
  return 0;
}
