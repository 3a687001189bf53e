#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  std::string error;
  const CommandLine options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!error.empty()) {
    std::cerr << "pegfall: " << error << "\n";
    return 2;
  }
  return App(options, std::cout, std::cerr).Run();
}
