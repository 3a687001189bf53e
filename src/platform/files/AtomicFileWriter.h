#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a whole file in one step, for the files other programs read while or after the game
// runs (the state file, screenshots). The bytes go into a new temporary file in the same folder,
// are flushed to the disk, and the temporary is then renamed over the target, so a reader sees
// the old file or the complete new one, never a part, and a failed write (a full disk included)
// leaves the old file as it was and no temporary behind.
//
// Only regular files are written: the path must name nothing yet, a regular file, or a link to
// a regular file (the link is kept and the file it points to is replaced). A folder, device node,
// named pipe, socket, or a link to one of them or to nothing is refused and left untouched.
class AtomicFileWriter {
 public:
  // Whether `file` could be written now. False with the reason in `reason` (without the path,
  // which callers put in their own message).
  static bool CanWrite(const std::filesystem::path& file, std::string& reason);
  // Writes `bytes` as the whole content of `file`; false with the reason in `reason`.
  static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& reason);
};

}  // namespace engine
