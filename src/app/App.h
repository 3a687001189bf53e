#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

// Runs the game as the command line asks; returns the process exit code.
class App {
 public:
  App(CommandLine options, std::ostream& out, std::ostream& err);
  int Run();

 private:
  int RunHeadless();

  CommandLine options_;
  std::ostream& out_;
  std::ostream& err_;
};
