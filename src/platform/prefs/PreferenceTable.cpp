#include "platform/prefs/PreferenceTable.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <utility>

namespace engine {

namespace {

// The kind check is spelled with OR on purpose: SQLite evaluates "kind IN (...)" in a CHECK
// through a temporary b-tree built for every insert, which made each set several times dearer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
    "  value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelect = "SELECT kind, value FROM preferences WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM preferences";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

// SQLite gives ":memory:" and "file:" names special meanings; a relative file name is
// prefixed with "./" so a file called that is still just a file.
std::string SqliteName(const std::filesystem::path& file) {
  return file.is_relative() ? (std::filesystem::path(".") / file).string() : file.string();
}

// A read-only "file:" URI: the characters a URI gives a meaning are percent-encoded.
std::string ReadOnlyUri(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).string();
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro";
}

bool IsReadOnlyFile(const std::filesystem::path& file) {
  return ::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// SQLite's check report runs over many lines; a log line gets its first findings.
std::string OneLine(std::string_view report) {
  constexpr std::string_view kHeading = "*** in database main ***\n";
  constexpr std::size_t kLimit = 160;
  if (report.starts_with(kHeading)) report.remove_prefix(kHeading.size());
  std::string line;
  for (const char c : report.substr(0, kLimit)) line += c == '\n' ? std::string("; ") : std::string(1, c);
  return report.size() > kLimit ? line + "..." : line;
}

// The read-only half of opening: nothing is written until the file has passed these, so a file
// that fails them is set aside exactly as it was found. The full check, not the quick one: only
// it finds rows out of key order, where lookups miss rows and a set adds a second row for its
// key that the next start may not read back. A store of a few keys checks in microseconds.
std::optional<SqliteError> CheckIntegrity(SqliteDatabase& db) {
  const auto check = db.QueryText("PRAGMA integrity_check");
  if (!check) return db.LastError();
  if (*check != "ok") return SqliteError{SQLITE_CORRUPT, "integrity check failed: " + OneLine(*check)};
  return std::nullopt;
}

std::optional<bool> HasPreferencesTable(SqliteDatabase& db) {
  const auto count =
      db.QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'");
  if (!count) return std::nullopt;
  return *count != "0";
}

// The writing half: WAL journal, synchronous=NORMAL (see PreferenceStore), and the table.
std::optional<SqliteError> Configure(SqliteDatabase& db, bool isFile) {
  if (isFile) {
    if (db.IsReadOnly()) return SqliteError{SQLITE_READONLY, "the file is read-only"};
    const auto mode = db.QueryText("PRAGMA journal_mode = WAL");
    if (!mode) return db.LastError();
    if (*mode != "wal") return SqliteError{SQLITE_CANTOPEN, "WAL journal mode unavailable"};
    if (!db.Exec("PRAGMA synchronous = NORMAL")) return db.LastError();
  }
  if (!db.Exec(kSchema)) return db.LastError();
  return std::nullopt;
}

PreferenceTable::Opened Failed(SqliteError error, bool damaged) {
  const bool isDamage = damaged || IsDamage(error.code);
  return {nullptr, std::move(error), isDamage};
}

}  // namespace

PreferenceTable::Opened PreferenceTable::Open(const std::filesystem::path& file, Access access,
                                              int busyMilliseconds) {
  const bool isFile = !file.empty();
  // SQLite would open a file it may not write as read-only, and give the -wal and -shm it makes
  // the file's read-only permissions, which outlast the file being made writable again.
  if (isFile && access == Access::ReadWrite && IsReadOnlyFile(file))
    return Failed({SQLITE_READONLY, "the file is read-only"}, false);
  SqliteDatabase db = !isFile                     ? SqliteDatabase::Open(":memory:")
                      : access == Access::ReadOnly ? SqliteDatabase::OpenForReading(ReadOnlyUri(file))
                                                   : SqliteDatabase::Open(SqliteName(file));
  if (!db.Opened()) return Failed(db.LastError(), false);
  db.SetBusyTimeout(busyMilliseconds);
  // Until the file has proven itself, closing must not write into it.
  db.SetCheckpointOnClose(false);
  if (auto error = CheckIntegrity(db)) return Failed(std::move(*error), false);
  const std::optional<bool> hasTable = HasPreferencesTable(db);
  if (!hasTable) return Failed(db.LastError(), false);
  std::unique_ptr<PreferenceTable> table(new PreferenceTable(std::move(db)));
  if (access == Access::ReadOnly) {
    // A file without the table holds nothing yet; one with a table of another shape is no store.
    if (*hasTable && !table->PrepareStatements(access)) return Failed(table->LastError(), true);
    return {std::move(table), {}, false};
  }
  // An existing table must fit our statements before we change anything in its file.
  if (*hasTable && !table->PrepareStatements(access)) return Failed(table->LastError(), true);
  if (auto error = Configure(table->db_, isFile)) return Failed(std::move(*error), false);
  if (!*hasTable && !table->PrepareStatements(access)) return Failed(table->LastError(), false);
  table->db_.SetCheckpointOnClose(true);
  table->SetBusyTimeout(0);
  return {std::move(table), {}, false};
}

bool PreferenceTable::PrepareStatements(Access access) {
  // Stops at the first failure, so LastError() names it; the upsert names every column.
  if (access == Access::ReadWrite && !(upsert_ = db_.Prepare(kUpsert))) return false;
  if (!(select_ = db_.Prepare(kSelect)) || !(selectAll_ = db_.Prepare(kSelectAll))) return false;
  if (access == Access::ReadOnly) return true;
  return (delete_ = db_.Prepare(kDelete)) && (deleteAll_ = db_.Prepare(kDeleteAll)) &&
         (begin_ = db_.Prepare("BEGIN IMMEDIATE")) && (commit_ = db_.Prepare("COMMIT")) &&
         (rollback_ = db_.Prepare("ROLLBACK"));
}

bool PreferenceTable::Read(std::string_view key, std::optional<Value>& value) {
  value.reset();
  if (!select_) return true;  // a read-only file without the table
  SqliteStatement::Use use(select_);
  select_.BindText(1, key);
  const int code = select_.Step();
  if (code == SQLITE_DONE) return true;
  if (code != SQLITE_ROW) {
    db_.NoteFailure(code);
    return false;
  }
  value = DecodeRow(select_, 0);
  return true;
}

bool PreferenceTable::ReadAll(Rows& rows) {
  if (!selectAll_) return true;
  SqliteStatement::Use use(selectAll_);
  for (;;) {
    const int code = selectAll_.Step();
    if (code == SQLITE_DONE) return true;
    if (code != SQLITE_ROW) {
      db_.NoteFailure(code);
      return false;
    }
    if (std::optional<Value> value = DecodeRow(selectAll_, 1))
      rows.insert_or_assign(selectAll_.ColumnText(0), std::move(*value));
  }
}

std::optional<PreferenceTable::Value> PreferenceTable::DecodeRow(const SqliteStatement& statement,
                                                                 int kindColumn) const {
  const std::string kind = statement.ColumnText(kindColumn);
  if (kind == "string") return statement.ColumnText(kindColumn + 1);
  if (kind == "float") return static_cast<float>(statement.ColumnDouble(kindColumn + 1));
  if (kind == "int") return statement.ColumnInt64(kindColumn + 1);
  return std::nullopt;
}

bool PreferenceTable::Apply(const Changes& changes) {
  if (changes.Empty()) return true;
  if (!upsert_) {
    db_.NoteFailure(SQLITE_READONLY);
    return false;
  }
  // One change is one statement: SQLite commits it on its own, all or nothing, a step cheaper.
  if (!changes.clearAll && changes.entries.size() == 1)
    return ApplyOne(changes.entries.begin()->first, changes.entries.begin()->second);
  if (!Run(begin_)) return false;
  bool applied = !changes.clearAll || Run(deleteAll_);
  for (auto entry = changes.entries.begin(); applied && entry != changes.entries.end(); ++entry)
    applied = ApplyOne(entry->first, entry->second);
  if (applied && Run(commit_)) return true;
  // Keep the reason for the caller: the rollback would record its own.
  const SqliteError reason = db_.LastError();
  Run(rollback_);  // fails harmlessly when SQLite has already rolled back by itself
  db_.RestoreError(reason);
  return false;
}

bool PreferenceTable::ApplyOne(std::string_view key, const std::optional<Value>& value) {
  if (!value) {
    delete_.BindText(1, key);
    return Run(delete_);
  }
  upsert_.BindText(1, key);
  upsert_.BindText(2, KindName(*value));
  if (const auto* number = std::get_if<std::int64_t>(&*value)) upsert_.BindInt64(3, *number);
  if (const auto* real = std::get_if<float>(&*value)) upsert_.BindDouble(3, *real);
  if (const auto* text = std::get_if<std::string>(&*value)) upsert_.BindText(3, *text);
  return Run(upsert_);
}

bool PreferenceTable::Run(SqliteStatement& statement) {
  SqliteStatement::Use use(statement);
  const int code = statement.Step();
  if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
  db_.NoteFailure(code);
  return false;
}

const char* PreferenceTable::KindName(const Value& value) {
  static constexpr const char* kNames[] = {"int", "float", "string"};
  return kNames[value.index()];
}

}  // namespace engine
