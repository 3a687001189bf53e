#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/prefs/SqliteError.h"
#include "platform/prefs/SqliteStatement.h"

struct sqlite3;

namespace engine {

// Owns one SQLite connection. Every call that can fail returns whether it worked and keeps
// the failure in LastError(), so a caller can name SQLite's reason in its own message.
// Statements prepared here must be destroyed before the connection.
class SqliteDatabase {
 public:
  // ":memory:" opens a private in-memory database; anything else is a file, created if missing.
  // A failed open still yields an object whose LastError() says why.
  static SqliteDatabase Open(const std::string& name);
  // Opens an existing database for reading only; `uri` is a "file:" URI, so options such as
  // "mode=ro" apply.
  static SqliteDatabase OpenForReading(const std::string& uri);

  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Whether the open itself worked; later failures show in LastError() only.
  bool Opened() const { return opened_; }
  const SqliteError& LastError() const { return lastError_; }

  // Runs SQL that returns no rows.
  bool Exec(const char* sql);
  // Runs SQL and returns the first column of its first row as text (empty if no rows).
  std::optional<std::string> QueryText(const char* sql);
  // An empty statement on failure.
  SqliteStatement Prepare(std::string_view sql);

  // Records the error of a statement step that failed on this connection.
  const SqliteError& NoteFailure(int code);
  // Puts back an earlier failure, when a clean-up call after it must not hide its reason.
  void RestoreError(SqliteError error) { lastError_ = std::move(error); }

  // SQLite quietly opens a file it may not write as read-only; a store must not accept that.
  bool IsReadOnly() const;
  void SetBusyTimeout(int milliseconds);
  // While validating a file we may yet set aside, closing must not checkpoint into it.
  void SetCheckpointOnClose(bool enabled);

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  static SqliteDatabase OpenWith(const std::string& name, int flags);

  sqlite3* db_ = nullptr;
  bool opened_ = false;
  SqliteError lastError_;
};

}  // namespace engine
