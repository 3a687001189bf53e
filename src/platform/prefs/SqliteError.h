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

};

}  // namespace engine
