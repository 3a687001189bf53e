/*
 * Checks that writing a file through AtomicFileWriter either replaces the whole content or changes
 * nothing. The tests write into a temporary folder, then read the bytes back and list the folder,
 * so a leftover temporary shows up as an extra name. Refusals are checked through the returned
 * false and the exact text put in the reason string. The last fixture repeats the failure check on
 * a small mounted disk that has run out of space, and is skipped where such a disk cannot be
 * mounted.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/AtomicFileWriter.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFileWriter;
using testing_support::TempFolder;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so a
// missing file fails a comparison with expected content rather than raising an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Sorted because a directory iterator gives no fixed order; the expected lists in the tests must
// therefore be in alphabetical order too.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// What an entry is, without following a link: enough to see that it was left as it was.
struct Entry {
  // The mode holds the file type as well as the permission bits, so a pipe turned into a regular
  // file would differ here.
  mode_t mode = 0;
  // A file renamed over the old one brings its own inode, which reveals a replacement even when
  // type and permissions match.
  ino_t inode = 0;
  bool operator==(const Entry&) const = default;
};

Entry EntryAt(const fs::path& path) {
  // lstat describes a link itself, where stat would describe its target and miss a link that had
  // been replaced.
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return {info.st_mode, info.st_ino};
}

TEST(AtomicFileWriter, WritesANewFileAndReplacesARegularOneKeepingItsPermissions) {
  TempFolder temp;
  std::string reason;
  ASSERT_TRUE(AtomicFileWriter::Write(temp / "new.json", "{}\n", reason)) << reason;
  EXPECT_EQ(Read(temp / "new.json"), "{}\n");

  // The old content is longer on purpose: writing 3 bytes over it without truncating would leave
  // its tail behind, and the read below would show it.
  std::ofstream(temp / "old.json") << "the old content, longer than the new one";
  // This is mode 0640. A new file under the common umask of 022 would get 0644, so permissions
  // that were not carried over would be noticed.
  fs::permissions(temp / "old.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(AtomicFileWriter::Write(temp / "old.json", "new", reason)) << reason;
  EXPECT_EQ(Read(temp / "old.json"), "new");
  EXPECT_EQ(fs::status(temp / "old.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const std::string big(3 << 20, 'x');  // more than one write call takes at once on some systems
  ASSERT_TRUE(AtomicFileWriter::Write(temp / "big.bin", big, reason)) << reason;
  EXPECT_EQ(Read(temp / "big.bin"), big);
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"big.bin", "new.json", "old.json"})) << "no temporary left";
}

TEST(AtomicFileWriter, ALinkToARegularFileIsFollowedAndKept) {
  TempFolder temp;
  fs::create_directories(temp / "real");
  std::ofstream(temp / "real" / "state.json") << "old";
  // The link and its target lie in different folders, so the listing of the real folder at the end
  // shows whether a temporary was left beside the target.
  fs::create_symlink(temp / "real" / "state.json", temp / "link.json");
  std::string reason;
  ASSERT_TRUE(AtomicFileWriter::Write(temp / "link.json", "new", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(temp / "link.json"));
  EXPECT_EQ(Read(temp / "real" / "state.json"), "new");
  EXPECT_EQ(Names(temp / "real"), (std::vector<std::string>{"state.json"}));
}

// Each thing that is not a regular file is refused with what it is, and left exactly as it was.
TEST(AtomicFileWriter, AnythingButARegularFileIsRefusedAndLeftUntouched) {
  TempFolder temp;
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false: this machine cannot make one (skipped)
    std::string reason;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "it is a folder"},
      {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "it is a named pipe"},
      {"char-device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "it is a character device"},
      {"socket",
       [](const fs::path& p) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // A path as long as sun_path is already too long, because strcpy also writes the
         // terminating zero. Returning false makes the loop skip this case.
         if (p.string().size() >= sizeof address.sun_path) return false;
         std::strcpy(address.sun_path, p.c_str());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         // Binding is what creates the socket's entry in the folder. The entry stays after the
         // descriptor is closed, so the test can still examine it.
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
       },
       "it is a socket"},
      {"link-to-folder", [&](const fs::path& p) { fs::create_directory_symlink(temp.Path(), p); return true; },
       "it is a link to a folder"},
      {"link-to-nothing", [&](const fs::path& p) { fs::create_symlink(temp / "absent", p); return true; },
       "it is a link to nothing"},
  };
  for (const Case& c : cases) {
    const fs::path path = temp / c.name;
    if (!c.make(path)) {
      std::cout << "[ note ] " << c.name << " could not be made here (" << std::strerror(errno) << "); not tried\n";
      continue;
    }
    const Entry before = EntryAt(path);
    // CanWrite is tried first, then Write, and both must give the same reason. The reason string
    // is new in each round, so text from the first cannot satisfy the second.
    for (const bool write : {false, true}) {
      std::string reason;
      EXPECT_FALSE(write ? AtomicFileWriter::Write(path, "bytes", reason) : AtomicFileWriter::CanWrite(path, reason))
          << c.name;
      EXPECT_EQ(reason, c.reason) << c.name;
    }
    EXPECT_EQ(EntryAt(path), before) << c.name << " was replaced";
  }
  std::vector<std::string> left = Names(temp.Path());
  for (const std::string& name : left) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST(AtomicFileWriter, AMissingFolderOrAPathThroughAFileIsNamed) {
  TempFolder temp;
  std::ofstream(temp / "a-file") << "x";
  struct Case {
    fs::path file;
    std::string reason;
  };
  // The first two cases differ in what stands where the parent folder should be: nothing at all,
  // or a regular file. The message names that parent, not the file asked for.
  const Case cases[] = {
      {temp / "missing" / "out.json", "the folder " + (temp / "missing").string() + " does not exist"},
      {temp / "a-file" / "out.json", (temp / "a-file").string() + " is not a folder"},
      {"", "no file name was given"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(AtomicFileWriter::Write(c.file, "bytes", reason)) << c.file;
    EXPECT_EQ(reason, c.reason);
  }
}

// A real full disk: a small memory file system filled to the last block.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so the body can rely on a
    // mounted disk.
    if (!disk_.Mounted()) GTEST_SKIP() << disk_.WhyNot();
  }

  // The order of these three members matters: the disk is mounted inside the temporary folder, so
  // the folder must be built first and destroyed last, and the reference needs the disk to exist.
  TempFolder temp_;
  testing_support::SmallDisk disk_{temp_ / "small"};
  const fs::path& mountPoint_ = disk_.Path();
};

TEST_F(FullDisk, AWriteThatDoesNotFitFailsLeavingTheOldFileAndNoTemporary) {
  std::string reason;
  // The first write happens while there is still room, which gives the failing write below an old
  // file to preserve.
  ASSERT_TRUE(AtomicFileWriter::Write(mountPoint_ / "state.json", "the previous run", reason)) << reason;
  disk_.Fill();
  EXPECT_FALSE(AtomicFileWriter::Write(mountPoint_ / "state.json", std::string(200000, 'n'), reason));
  EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
  EXPECT_EQ(Read(mountPoint_ / "state.json"), "the previous run");
  EXPECT_FALSE(AtomicFileWriter::Write(mountPoint_ / "new.png", std::string(200000, 'n'), reason));
  EXPECT_EQ(Names(mountPoint_), (std::vector<std::string>{"filler", "state.json"})) << "no empty new file either";
}

}  // namespace
