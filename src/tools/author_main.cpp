/*
 * Hands the arguments after the program name to AuthorTool::Run and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/AuthorTool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tools::AuthorTool::Run(arguments, std::cout, std::cerr);
}
