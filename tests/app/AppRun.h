#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

// One run of the executable's App with these arguments, its exit code and what it printed.
struct RunResult {
  int code = 0;
  std::string out, err;
};

inline RunResult RunApp(const std::vector<std::string>& args) {
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  EXPECT_TRUE(error.empty()) << error;
  std::ostringstream out, err;
  RunResult run;
  run.code = App(options, out, err).Run();
  run.out = out.str();
  run.err = err.str();
  return run;
}
