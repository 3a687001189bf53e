/*
 * Checks how the data folder is chosen and how it is created. Resolve is tested mostly with an
 * environment passed in as plain values, so the table needs no change to the process; one test
 * covers the overload that reads the real variables, using a guard that restores them. Ensure is
 * then run on real temporary folders while the log is captured, because its failures are judged by
 * the error line as well as by the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/DataFolder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using testing_support::LogCapture;
using testing_support::TempFolder;

// In the environment pair the XDG_DATA_HOME value comes first and the HOME value second. An
// expected value of nullopt means that no folder can be determined.
struct ResolveCase {
  const char* name;
  std::optional<fs::path> override;
  DataFolder::Environment environment;
  std::optional<fs::path> expected;
};

// An empty value is passed over like a missing one, and a relative XDG_DATA_HOME is too, whereas a
// relative override is accepted unchanged.
TEST(DataFolderTest, ResolvesOverrideThenXdgDataHomeThenHome) {
  const std::vector<ResolveCase> cases = {
      {"the override wins", "/games/pegfall-data", {"/xdg", "/home/ana"}, "/games/pegfall-data"},
      {"a relative override is kept as given", "saves", {"/xdg", "/home/ana"}, "saves"},
      {"an empty override counts as none", "", {"/xdg", "/home/ana"}, "/xdg/pegfall"},
      {"XDG_DATA_HOME set", std::nullopt, {"/xdg/data", "/home/ana"}, "/xdg/data/pegfall"},
      {"XDG_DATA_HOME empty", std::nullopt, {"", "/home/ana"}, "/home/ana/.local/share/pegfall"},
      {"XDG_DATA_HOME relative is ignored",
       std::nullopt,
       {"data", "/home/ana"},
       "/home/ana/.local/share/pegfall"},
      {"only HOME", std::nullopt, {std::nullopt, "/home/ana"}, "/home/ana/.local/share/pegfall"},
      {"only XDG_DATA_HOME", std::nullopt, {"/xdg", std::nullopt}, "/xdg/pegfall"},
      {"HOME empty", std::nullopt, {std::nullopt, ""}, std::nullopt},
      {"neither", std::nullopt, {std::nullopt, std::nullopt}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DataFolder::Resolve(c.override, c.environment), c.expected);
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  // A null value unsets the variable, which is a different state from setting it to an empty
  // string.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv or unsetenv runs.
    if (const char* old = getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, possibly after another guard had changed it.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the guard;
  // the string literals used here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, ReadsThisProcesssEnvironment) {
  {
    ScopedVariable xdg("XDG_DATA_HOME", "/from/xdg");
    ScopedVariable home("HOME", "/from/home");
    EXPECT_EQ(DataFolder::Resolve(std::nullopt), fs::path("/from/xdg/pegfall"));
  }
  // The inner scope has ended, so its guards have already put the old values back before these two
  // take over.
  ScopedVariable xdg("XDG_DATA_HOME", nullptr);
  ScopedVariable home("HOME", "/from/home");
  EXPECT_EQ(DataFolder::Resolve(std::nullopt), fs::path("/from/home/.local/share/pegfall"));
  EXPECT_EQ(DataFolder::Resolve(fs::path("/flag")), fs::path("/flag"));
}

TEST(DataFolderTest, EnsureCreatesTheFolderAndItsParents) {
  TempFolder temp;
  LogCapture log;
  // None of these three levels exists yet, so the parents have to be created along with the last
  // folder.
  const fs::path folder = temp / "a" / "b" / "pegfall";
  EXPECT_TRUE(DataFolder::Ensure(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  std::ofstream(folder / "keep.txt") << "kept";
  EXPECT_TRUE(DataFolder::Ensure(folder));  // existing folder: fine, contents untouched
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(DataFolderTest, EnsureReportsAFileInTheWayByPath) {
  TempFolder temp;
  std::ofstream(temp / "pegfall") << "a file, not a folder";
  std::ofstream(temp / "blocker") << "a file, not a folder";
  // The first path is itself a regular file; the second has one as its parent. Both must be
  // reported under the folder asked for, even when the obstacle is higher up.
  for (const fs::path& folder : {temp / "pegfall", temp / "blocker" / "pegfall"}) {
    SCOPED_TRACE(folder.string());
    // A new capture for each path makes the count of one error apply to that path alone.
    LogCapture log;
    EXPECT_FALSE(DataFolder::Ensure(folder));
    ASSERT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(log.Errors().front(),
                StartsWith("Cannot create the data folder \"" + folder.string() + "\": "));
  }
  EXPECT_TRUE(fs::is_regular_file(temp / "pegfall"));
}

}  // namespace
