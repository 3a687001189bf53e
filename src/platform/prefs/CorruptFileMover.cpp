#include "platform/prefs/CorruptFileMover.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {

namespace {
constexpr int kMaxCounter = 1000;
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status, so a dangling link counts as taken and is never overwritten.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
}  // namespace

CorruptFileMover::Outcome CorruptFileMover::MoveAside(const std::filesystem::path& file,
                                                      std::chrono::system_clock::time_point now) {
  const std::string base = ".corrupt-" + Stamp(now);
  for (int counter = 1; counter <= kMaxCounter; ++counter) {
    const std::string suffix = counter == 1 ? base : base + "-" + std::to_string(counter);
    const std::filesystem::path candidate = WithSuffix(file, suffix);
    if (!NameIsFree(candidate)) continue;
    const int error = RenameWithoutReplacing(file, candidate);
    if (error == EEXIST) continue;
    if (error != 0) return {std::nullopt, std::strerror(error)};
    return MoveCompanions(file, candidate);
  }
  return {std::nullopt, "every name up to " + WithSuffix(file, base).string() + "-" +
                            std::to_string(kMaxCounter) + " is taken"};
}

std::string CorruptFileMover::Stamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool CorruptFileMover::NameIsFree(const std::filesystem::path& candidate) {
  if (Exists(candidate)) return false;
  for (const char* suffix : kCompanionSuffixes)
    if (Exists(WithSuffix(candidate, suffix))) return false;
  return true;
}

CorruptFileMover::Outcome CorruptFileMover::MoveCompanions(const std::filesystem::path& file,
                                                           const std::filesystem::path& aside) {
  for (const char* suffix : kCompanionSuffixes) {
    const std::filesystem::path companion = WithSuffix(file, suffix);
    if (!Exists(companion)) continue;
    const int error = RenameWithoutReplacing(companion, WithSuffix(aside, suffix));
    // The main file has moved; report where, but a companion left behind would be picked up
    // by a fresh store at the original path, so the caller must not start one.
    if (error != 0)
      return {aside, "could not move " + companion.string() + ": " + std::strerror(error)};
  }
  return {aside, ""};
}

int CorruptFileMover::RenameWithoutReplacing(const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE  // not in the browser build's C library
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // The file system cannot rename without replacing; check first (a narrow race we accept).
  if (Exists(to)) return EEXIST;
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return error.value();
}

}  // namespace engine
