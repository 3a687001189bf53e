#pragma once

#include <string>

struct sqlite3;

namespace engine {

// A failed SQLite call: the primary result code and SQLite's own message, captured right after
// the call so a later call on the same connection cannot overwrite it.
struct SqliteError {
  int code = 0;
  std::string message;

  static SqliteError FromConnection(sqlite3* db, int code);

  // Busy, locked, out of memory, disk full, interrupted: the file may be perfectly fine, so a
  // caller must not treat such a failure as a damaged store.
  bool IsTransient() const;
};

}  // namespace engine
