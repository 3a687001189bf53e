#include "platform/files/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Where the bytes end up: the named path, or the regular file a link at it points to.
struct Target {
  fs::path path;
  bool exists = false;
  mode_t mode = 0;  // permissions of the existing file, kept by its replacement
};

std::string ErrnoText(int error) { return std::strerror(error); }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool CheckFolder(const fs::path& file, std::string& reason) {
  const fs::path folder = FolderOf(file);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    reason = errno == ENOENT ? "the folder " + folder.string() + " does not exist"
                             : "the folder " + folder.string() + " cannot be used: " + ErrnoText(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = folder.string() + " is not a folder";
    return false;
  }
  return true;
}

// What is at the path now, following one link to its regular file.
bool ResolveTarget(const fs::path& file, Target& target, std::string& reason) {
  if (file.empty()) {
    reason = "no file name was given";
    return false;
  }
  target = {file, false, 0};
  struct stat entry {};
  if (::lstat(file.c_str(), &entry) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      reason = ErrnoText(errno);
      return false;
    }
    return CheckFolder(file, reason);  // a new name
  }
  if (S_ISLNK(entry.st_mode)) {
    struct stat pointed {};
    if (::stat(file.c_str(), &pointed) != 0) {
      reason = errno == ENOENT ? "it is a link to nothing" : "it is a link that cannot be followed: " + ErrnoText(errno);
      return false;
    }
    if (!S_ISREG(pointed.st_mode)) {
      reason = std::string("it is a link to ") + KindOf(pointed.st_mode);
      return false;
    }
    std::error_code code;
    target.path = fs::canonical(file, code);
    if (code) {
      reason = "its link cannot be followed: " + code.message();
      return false;
    }
    entry = pointed;
  } else if (!S_ISREG(entry.st_mode)) {
    reason = std::string("it is ") + KindOf(entry.st_mode);
    return false;
  }
  target.exists = true;
  target.mode = entry.st_mode & 07777;
  return CheckFolder(target.path, reason);
}

// A new file beside the target that no one else has: O_EXCL never opens an existing name.
int CreateTemporary(const Target& target, fs::path& temporary, std::string& reason) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = FolderOf(target.path);
  const std::string stem = "." + target.path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / (stem + std::to_string(counter++));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (target.exists) ::fchmod(fd, target.mode);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  reason = "a temporary file could not be made in " + folder.string() + ": " + ErrnoText(errno);
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, std::string& reason) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      reason = "writing failed: " + ErrnoText(errno);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // A full disk may only show here, when the file system allocates the blocks.
  if (::fsync(fd) != 0) {
    reason = "flushing to the disk failed: " + ErrnoText(errno);
    return false;
  }
  return true;
}

// The rename itself is recorded in the folder; a file system that cannot flush a folder still
// has the complete file, so a failure here is not one of the write.
void FlushFolder(const fs::path& file) {
  const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool AtomicFileWriter::CanWrite(const fs::path& file, std::string& reason) {
  Target target;
  return ResolveTarget(file, target, reason);
}

bool AtomicFileWriter::Write(const fs::path& file, std::string_view bytes, std::string& reason) {
  Target target;
  if (!ResolveTarget(file, target, reason)) return false;
  fs::path temporary;
  const int fd = CreateTemporary(target, temporary, reason);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, reason);
  if (::close(fd) != 0 && ok) {
    reason = "closing the file failed: " + ErrnoText(errno);
    ok = false;
  }
  // Looked at once more right before the rename: something may have been put at the path
  // while the bytes were written, and a rename would replace it whatever it is.
  Target now;
  if (ok && !ResolveTarget(target.path, now, reason)) ok = false;
  if (ok && ::rename(temporary.c_str(), target.path.c_str()) != 0) {
    reason = "renaming the temporary file over it failed: " + ErrnoText(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  FlushFolder(target.path);
  return true;
}

}  // namespace engine
