#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

// Runs the game as the command line asks; returns the process exit code. Without a window (there
// is none yet) every run is headless: a GameSession plays the build from its boot scene for the
// frames or seconds asked, with the autoplayer when asked, and prints a PlaySummary at the end.
class App {
 public:
  App(CommandLine options, std::ostream& out, std::ostream& err);
  int Run();

 private:
  int RunHeadless();
  int FramesToRun(float frameDelta) const;

  CommandLine options_;
  std::ostream& out_;
  std::ostream& err_;
};
