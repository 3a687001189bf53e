/*
 * Loads a settings file through the same parser that checks a fresh reply, and replaces it by way
 * of a separately named temporary. Failures come back as text in `problem` for the caller to log.
 * Nothing is cached in memory: each Read goes to the disk.
 */
#include "services/remote/RemoteConfigCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/remote/RemoteAppConfig.h"

namespace services {

namespace {

std::string SystemReason() { return std::strerror(errno); }

// Writes all of `data` to `fd`, retrying short writes.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      // An interrupted call wrote nothing, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // Only the part taken is dropped: if 4 of 10 bytes were written, the next round offers the
    // other 6.
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<engine::Json> RemoteConfigCache::Read(std::string& problem) const {
  problem.clear();
  std::error_code code;
  if (!std::filesystem::exists(file_, code)) return std::nullopt;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    problem = "the cache " + file_.string() + " cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<engine::Json> settings = Core::Remote::RemoteAppConfig::Parse(text.str(), problem);
  // Parse's phrase in `problem` is wrapped with the file's name, since it names no subject itself.
  if (!settings) problem = "the cache " + file_.string() + " " + problem + "; it is left as it is and not used";
  return settings;
}

bool RemoteConfigCache::Write(std::string_view body, std::string& problem) const {
  static std::atomic<unsigned> sequence{0};
  std::filesystem::path temporary = file_;
  // The process id separates processes and the counter separates calls within one, so two writers
  // do not share a temporary.
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot make " + temporary.string() + ": " + SystemReason();
    return false;
  }
  // The flush comes before the rename; otherwise a crash could leave the final name on data that
  // never reached the disk.
  const bool written = WriteAll(fd, body) && ::fsync(fd) == 0;
  // The reason is saved now because close may overwrite errno.
  const std::string reason = written ? std::string() : SystemReason();
  const bool closed = ::close(fd) == 0;
  std::error_code code;
  if (!written || !closed) {
    std::filesystem::remove(temporary, code);
    problem = "cannot write " + temporary.string() + ": " + (written ? SystemReason() : reason);
    return false;
  }
  std::filesystem::rename(temporary, file_, code);
  if (code) {
    problem = "cannot rename " + temporary.string() + " over " + file_.string() + ": " + code.message();
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace services
