#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AssetMutator.h"

namespace content_testing {

// Runs the game on mutated copies of its shipped files, each mutant in a child process of its
// own (so that a crash or a hang is counted rather than taking the test with it), a few at a
// time, each with a time limit. In the child the game starts from the boot scene as the
// executable does; a mutant it accepts plays `frames` frames with the autoplayer tapping and
// buying. A mutant it refuses must say so with one error naming the mutated file and the JSON
// pointer of the value at fault (or the line and column of malformed text).
class MutantCampaign {
 public:
  enum class Outcome { Ran, Refused, BadRefusal, Uncaught, Crashed, Hung, kCount };
  struct Settings {
    int mutants = 200;
    std::uint64_t seed = 1;
    int frames = 60;
    double secondsEach = 20;
    int parallel = 2;
  };
  struct Tally {
    std::array<int, static_cast<std::size_t>(Outcome::kCount)> counts{};
    std::vector<std::string> faults;  // every outcome but Ran and Refused, described
    int Of(Outcome outcome) const { return counts[static_cast<std::size_t>(outcome)]; }
    std::string Summary() const;
  };

  MutantCampaign(std::filesystem::path assets, std::filesystem::path workFolder)
      : assets_(std::move(assets)), work_(std::move(workFolder)) {}

  Tally Run(const Settings& settings) const;
  static const char* Name(Outcome outcome);

 private:
  // In the child: plays or refuses the mutant in `root` and ends the process with its outcome.
  [[noreturn]] static void RunChild(const std::filesystem::path& root, const std::string& file,
                                    const Settings& settings, int reportFd);
  [[noreturn]] static void Play(const std::filesystem::path& root, const std::string& file, const Settings& settings);

  std::filesystem::path assets_;
  std::filesystem::path work_;
};

}  // namespace content_testing
