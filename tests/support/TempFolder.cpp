#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  // mkdtemp picks the unique name and creates the folder in one step (mode 0700).
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder from " + pattern + ": " +
                             std::strerror(errno));
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  // A destructor cannot fail the test; say what was left behind instead.
  if (error)
    std::fprintf(stderr, "warning: could not remove temporary folder %s: %s\n", path_.c_str(),
                 error.message().c_str());
}

}  // namespace testing_support
