#include "platform/files/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace engine {

namespace {
// A process id has at most this many digits; anything else in the file is not one.
constexpr std::size_t kMaxIdDigits = 10;

void WriteOwnId(int fd) {
  const std::string id = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    // Only for the message of another run: a short write leaves that run saying "another process".
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
  }
}
}  // namespace

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string& holder) {
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW and O_NONBLOCK: a link or a pipe planted at the name is never followed or waited on.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // A lock file this user may only read still locks (the id is then not written).
  if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return DataFolderLock(-1);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // a pipe or device is no lock file
    ::close(fd);
    return DataFolderLock(-1);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      holder = Holder(fd);
      ::close(fd);
      return std::nullopt;
    }
    ::close(fd);  // a file system without locks: nothing to take
    return DataFolderLock(-1);
  }
  WriteOwnId(fd);
  return DataFolderLock(fd);
}

std::string DataFolderLock::Holder(int fd) {
  char text[kMaxIdDigits + 2] = {};
  const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
  std::string digits;
  for (ssize_t i = 0; i < read && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  const bool isId = !digits.empty() && digits.size() <= kMaxIdDigits && read > 0 &&
                    (static_cast<std::size_t>(read) == digits.size() || text[digits.size()] == '\n');
  return isId ? "process " + digits : "another process";
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace engine
