/*
 * Keeps the low byte of a result code, so 2067 becomes 19 (SQLITE_CONSTRAINT), and copies SQLite's
 * message.
 */
#include "platform/prefs/SqliteError.h"

#include <sqlite3.h>

namespace engine {

SqliteError SqliteError::FromConnection(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(primary);
  return {primary, text != nullptr ? text : sqlite3_errstr(primary)};
}


}  // namespace engine
