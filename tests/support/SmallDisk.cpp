/*
 * Mounts a size-limited tmpfs over a folder, fills it on request, and unmounts it on destruction
 * if the mount succeeded.
 */
#include "support/SmallDisk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace testing_support {

SmallDisk::SmallDisk(std::filesystem::path mountPoint, std::size_t bytes) : mountPoint_(std::move(mountPoint)) {
  std::error_code ignored;
  std::filesystem::create_directories(mountPoint_, ignored);
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!mounted_) whyNot_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + "): no full disk to try";
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount(mountPoint_.c_str());
}

// Needs Mounted() to be true: otherwise the filler grows on the ordinary disk under that folder.
void SmallDisk::Fill() const {
  std::ofstream filler(mountPoint_ / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  // Flushing after each block makes a full disk fail the stream here, which ends the loop.
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
}

}  // namespace testing_support
