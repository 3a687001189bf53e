#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// Other tests rely on this fixture: each folder is new and distinct, and everything put in it,
// however deep, is gone when it ends.
TEST(TempFolderTest, EachFolderIsFreshAndIsRemovedWithItsContents) {
  fs::path kept;
  {
    TempFolder first;
    TempFolder second("pegfall-other");
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(fs::is_directory(first.Path()));
    EXPECT_TRUE(fs::is_empty(first.Path()));
    EXPECT_EQ(second.Path().parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(second.Path().filename().string().starts_with("pegfall-other-"));
    EXPECT_EQ(first / "a.txt", first.Path() / "a.txt");

    fs::create_directories(first / "deep" / "er");
    std::ofstream(first / "deep" / "er" / "file.txt") << "content";
    kept = first.Path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
