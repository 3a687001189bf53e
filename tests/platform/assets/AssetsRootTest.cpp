/*
 * Checks the order in which AssetsRoot::Locate tries its places: next to the executable, then the
 * source tree, then upwards from the working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/AssetsRoot.h"
#include "support/TempFolder.h"

using engine::AssetsRoot;

namespace {

class AssetsRootTest : public ::testing::Test {
 protected:
  // Creates the folder with its parents, so calling it changes what a later Locate finds.
  std::filesystem::path Folder(const std::filesystem::path& relative) const {
    std::filesystem::create_directories(temp / relative);
    return temp / relative;
  }
  testing_support::TempFolder temp;
};

TEST_F(AssetsRootTest, PrefersTheFolderNextToTheExecutableThenTheSourceTree) {
  const auto exe = Folder("install");
  const auto source = Folder("source");
  Folder("source/assets");
  const auto working = Folder("work/deep");
  Folder("work/assets");
  EXPECT_EQ(AssetsRoot::Locate({exe, source, working}), source / "assets") << "nothing next to the executable";
  Folder("install/assets");
  EXPECT_EQ(AssetsRoot::Locate({exe, source, working}), exe / "assets");
}

TEST_F(AssetsRootTest, OtherwiseSearchesUpwardsFromTheWorkingDirectory) {
  const auto working = Folder("a/b/c");
  Folder("a/assets");
  // Without a source tree the search climbs from a/b/c through a/b to a, the first level with an
  // assets folder.
  EXPECT_EQ(AssetsRoot::Locate({Folder("bin"), std::nullopt, working}), temp / "a" / "assets");
  Folder("a/b/assets");
  EXPECT_EQ(AssetsRoot::Locate({Folder("bin"), std::nullopt, working}), temp / "a" / "b" / "assets") << "the nearest";
}

// Runs on the real build, with no places passed in.
TEST(AssetsRoot, FindsTheSourceTreesAssetsForThisBuild) {
  const auto found = AssetsRoot::Locate();
  ASSERT_TRUE(found);
  EXPECT_TRUE(std::filesystem::exists(*found / "README.md"));
}

}  // namespace
