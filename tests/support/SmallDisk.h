#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A small memory file system mounted at a folder for the test's lifetime, to try a real full
// disk. Mounting needs the right to mount (root outside a locked-down container); where it is
// missing, Mounted() is false and WhyNot() says why, for the test to skip with.
//
//   SmallDisk disk(temp / "small");
//   if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
//   disk.Fill();  // every block taken
class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path mountPoint, std::size_t bytes = 64 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return whyNot_; }
  const std::filesystem::path& Path() const { return mountPoint_; }
  // Writes a file named "filler" until no block is left.
  void Fill() const;

 private:
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace testing_support
