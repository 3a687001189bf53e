#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Holds a data folder for one run of the game at a time. Two runs on one folder would each
// write their own view of the progress over the other's (the money of one beside the levels
// of the other), so the second run must learn that the folder is taken.
//
// The lock is an advisory flock on "<folder>/pegfall.lock", which the system releases when the
// holder ends, however it ends: a killed run leaves no stale lock behind. The file holds the
// holder's process id, only to name it in the message of a run that finds the folder taken.
// Where no lock file can be made (a read-only folder, in which no run can write progress
// anyway), the lock holds nothing and takes nothing from anyone.
class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "pegfall.lock";

  // The folder's lock for this process, or nullopt when another holds it, with `holder` then
  // naming it ("process 1234", or "another process" when the file does not say).
  static std::optional<DataFolderLock> Take(const std::filesystem::path& folder, std::string& holder);

  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False for the lock that holds nothing (no lock file could be made).
  bool Holds() const { return fd_ >= 0; }

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  static std::string Holder(int fd);

  int fd_ = -1;  // the open lock file, whose flock this object owns
};

}  // namespace engine
