#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

// A fresh, uniquely named folder under the system temporary folder, created on construction
// and removed with everything in it on destruction. Each test owns its own, so tests can run
// in parallel and never see each other's files.
//
//   TempFolder temp;                      // e.g. /tmp/pegfall-test-a1B2c3
//   auto file = temp / "prefs.sqlite3";
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "pegfall-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
