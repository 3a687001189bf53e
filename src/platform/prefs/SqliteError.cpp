#include "platform/prefs/SqliteError.h"

#include <sqlite3.h>

namespace engine {

SqliteError SqliteError::FromConnection(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(primary);
  return {primary, text != nullptr ? text : sqlite3_errstr(primary)};
}

bool SqliteError::IsTransient() const {
  switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
