#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Sets a damaged store file aside instead of deleting it: "<file>" becomes
// "<file>.corrupt-YYYYMMDD-HHMMSS" (local time), or that name with "-2", "-3", ... when it is
// taken, and its SQLite companions "<file>-wal" and "<file>-shm" follow to "<aside>-wal" and
// "<aside>-shm" so the set stays together for whoever inspects it. Nothing that already exists
// is ever replaced. The file and its -wal (which holds data) are moved as they were; the -shm
// is only SQLite's scratch index of the -wal, rebuilt by every open, so the open that found
// the file unusable may already have rewritten it (or created both companions).
class CorruptFileMover {
 public:
  struct Outcome {
    std::optional<std::filesystem::path> aside;  // where the file went, if it moved
    std::string error;                           // why it did not (or a companion did not)
  };

  static Outcome MoveAside(const std::filesystem::path& file,
                           std::chrono::system_clock::time_point now);

 private:
  static std::string Stamp(std::chrono::system_clock::time_point now);
  static bool NameIsFree(const std::filesystem::path& candidate);
  static Outcome MoveCompanions(const std::filesystem::path& file,
                                const std::filesystem::path& aside);
  // errno of the failed rename, 0 on success, EEXIST when `to` is already taken.
  static int RenameWithoutReplacing(const std::filesystem::path& from,
                                    const std::filesystem::path& to);
};

}  // namespace engine
