#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

// pegfall-author: runs an authoring-time placement tool on a scene or template file and writes
// the file back in the assets' own layout. A file the game would refuse is refused here first
// with the loader's error, and nothing is written; neither is anything when the command fails.
//
//   pegfall-author <command> <file> [--object ID] [--assets DIR] [--template]
//
// Commands: pattern, remove-pattern, hollow-box, guid (see Usage()). Exit code 0 on success,
// 1 on a refused file or command, 2 on a bad command line.
class AuthorTool {
 public:
  static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
  static std::string Usage();
};

}  // namespace tools
