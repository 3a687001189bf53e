/*
 * Wraps one SQLite connection. Both ways of opening go through OpenWith, which installs the
 * allocator first and keeps the handle even when the open fails. Exec, QueryText and Prepare pass
 * a failing code to NoteFailure, which copies the message at once; a later success does not clear
 * it.
 */
#include "platform/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

#include "platform/prefs/SqliteMemory.h"

namespace engine {

namespace {
constexpr int kReadWriteFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
constexpr int kReadOnlyFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
}  // namespace

SqliteDatabase SqliteDatabase::Open(const std::string& name) { return OpenWith(name, kReadWriteFlags); }

SqliteDatabase SqliteDatabase::OpenForReading(const std::string& uri) { return OpenWith(uri, kReadOnlyFlags); }

SqliteDatabase SqliteDatabase::OpenWith(const std::string& name, int flags) {
  SqliteMemory::Install();  // before SQLite's first use, or never: see SqliteMemory
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  // SQLite usually hands back a handle even when the open fails. Owning it before the check lets
  // NoteFailure read its message and the destructor close it.
  SqliteDatabase database(db);
  database.opened_ = code == SQLITE_OK;
  if (code != SQLITE_OK) database.NoteFailure(code);
  return database;
}

// Closing null does nothing, so default-built and moved-from objects need no test here.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      opened_(std::exchange(other.opened_, false)),
      lastError_(std::move(other.lastError_)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
    opened_ = std::exchange(other.opened_, false);
    lastError_ = std::move(other.lastError_);
  }
  return *this;
}

bool SqliteDatabase::Exec(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) NoteFailure(code);
  return code == SQLITE_OK;
}

std::optional<std::string> SqliteDatabase::QueryText(const char* sql) {
  SqliteStatement statement = Prepare(sql);
  if (!statement) return std::nullopt;
  const int code = statement.Step();
  // No row gives an empty string, and so does a NULL in the first column; nullopt is kept for
  // failures.
  if (code == SQLITE_DONE) return std::string();
  if (code != SQLITE_ROW) {
    NoteFailure(code);
    return std::nullopt;
  }
  return statement.ColumnText(0);
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // The length is passed because a string_view need not end in a zero byte.
  const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) {
    NoteFailure(code);
    return {};
  }
  return SqliteStatement(statement);
}

const SqliteError& SqliteDatabase::NoteFailure(int code) {
  lastError_ = SqliteError::FromConnection(db_, code);
  return lastError_;
}

// SQLite answers -1 for an unknown database name, so only an exact 1 counts as read-only.
bool SqliteDatabase::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

void SqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

void SqliteDatabase::SetCheckpointOnClose(bool enabled) {
  // The SQLite option is a negative one, so enabling checkpoints passes 0 and disabling them
  // passes 1.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

}  // namespace engine
