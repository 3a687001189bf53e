#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/log/Log.h"
#include "platform/prefs/CorruptFileMover.h"

namespace engine {

namespace {

// How long a call waits for another connection's write lock before it gives up. Short: a
// set is made from gameplay code, and a second copy of the game is the only other writer.
constexpr int kBusyTimeoutMilliseconds = 250;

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
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string QuotedPath(const std::filesystem::path& path) { return Quoted(path.string()); }

// SQLite gives ":memory:" and "file:" names special meanings; a relative file name is
// prefixed with "./" so a file called that is still just a file.
std::string SqliteName(const std::filesystem::path& file) {
  return file.is_relative() ? (std::filesystem::path(".") / file).string() : file.string();
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

const char* KindName(std::size_t variantIndex) {
  static constexpr const char* kNames[] = {"int", "float", "string"};
  return kNames[variantIndex];
}

// SQLite's check report runs over many lines; a log line gets its first findings.
std::string OneLine(std::string_view report) {
  constexpr std::string_view kHeading = "*** in database main ***\n";
  constexpr std::size_t kLimit = 160;
  if (report.starts_with(kHeading)) report.remove_prefix(kHeading.size());
  std::string line;
  for (const char c : report.substr(0, kLimit))
    line += c == '\n' ? std::string("; ") : std::string(1, c);
  return report.size() > kLimit ? line + "..." : line;
}

// The read-only half of opening: nothing is written until the file has passed these, so a file
// that fails them is set aside exactly as it was found.
std::optional<SqliteError> CheckIntegrity(SqliteDatabase& db) {
  const auto check = db.QueryText("PRAGMA quick_check");
  if (!check) return db.LastError();
  if (*check != "ok")
    return SqliteError{SQLITE_CORRUPT, "integrity check failed: " + OneLine(*check)};
  return std::nullopt;
}

std::optional<bool> HasPreferencesTable(SqliteDatabase& db) {
  const auto count = db.QueryText(
      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'");
  if (!count) return std::nullopt;
  return *count != "0";
}

// The writing half: WAL journal, synchronous=NORMAL (see the header), and the table.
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

}  // namespace

struct PreferenceStore::Attempt {
  std::unique_ptr<PreferenceStore> store;
  SqliteError error;
};

PreferenceStore::PreferenceStore(SqliteDatabase db, std::filesystem::path file)
    : db_(std::move(db)), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
  if (file.empty()) return FallBackToMemory("Preference store: no file name was given");
  Attempt first = TryOpen(file);
  if (first.store) return std::move(first.store);
  // Busy or full says nothing about the file, and a file that is not there has nothing to
  // set aside (its folder is missing or not writable): keep our hands off in both cases.
  if (first.error.IsTransient() || !Exists(file))
    return FallBackToMemory("Preference store " + QuotedPath(file) + " cannot be opened (" +
                            first.error.message + ")");
  return RecoverUnusable(file, first.error);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  Attempt attempt = TryOpen({});
  if (!attempt.store)
    throw std::runtime_error("cannot create an in-memory preference store: " +
                             attempt.error.message);
  return std::move(attempt.store);
}

PreferenceStore::Attempt PreferenceStore::TryOpen(const std::filesystem::path& file) {
  const bool isFile = !file.empty();
  SqliteDatabase db = SqliteDatabase::Open(isFile ? SqliteName(file) : ":memory:");
  if (!db.Opened()) return {nullptr, db.LastError()};
  db.SetBusyTimeout(kBusyTimeoutMilliseconds);
  // Until the file has proven itself, closing must not write into it.
  db.SetCheckpointOnClose(false);
  if (auto error = CheckIntegrity(db)) return {nullptr, std::move(*error)};
  const std::optional<bool> hasTable = HasPreferencesTable(db);
  if (!hasTable) return {nullptr, db.LastError()};
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(db), file));
  // An existing table must fit our statements before we change anything in its file.
  if (*hasTable && !store->PrepareStatements()) return {nullptr, store->db_.LastError()};
  if (auto error = Configure(store->db_, isFile)) return {nullptr, std::move(*error)};
  if (!*hasTable && !store->PrepareStatements()) return {nullptr, store->db_.LastError()};
  store->db_.SetCheckpointOnClose(true);
  return {std::move(store), {}};
}

std::unique_ptr<PreferenceStore> PreferenceStore::RecoverUnusable(const std::filesystem::path& file,
                                                                  const SqliteError& reason) {
  const std::string unusable =
      "Preference store " + QuotedPath(file) + " was unusable (" + reason.message + ")";
  const auto moved = CorruptFileMover::MoveAside(file, std::chrono::system_clock::now());
  if (!moved.aside)
    return FallBackToMemory(unusable + " and could not be moved aside (" + moved.error + ")");
  const std::string movedTo = "moved it to " + QuotedPath(*moved.aside);
  if (!moved.error.empty())
    return FallBackToMemory(unusable + "; " + movedTo + " but " + moved.error);
  Attempt fresh = TryOpen(file);
  if (!fresh.store)
    return FallBackToMemory(unusable + "; " + movedTo + " but a fresh store could not be made (" +
                            fresh.error.message + ")");
  Log::Warning(unusable + "; " + movedTo + " and started a fresh store");
  return std::move(fresh.store);
}

std::unique_ptr<PreferenceStore> PreferenceStore::FallBackToMemory(std::string_view why) {
  Log::Error(std::string(why) +
             "; using an in-memory store for this session, so changes will not be saved");
  return OpenInMemory();
}

bool PreferenceStore::PrepareStatements() {
  // Stops at the first failure, so LastError() names it.
  return (upsert_ = db_.Prepare(kUpsert)) && (select_ = db_.Prepare(kSelect)) &&
         (delete_ = db_.Prepare(kDelete)) && (deleteAll_ = db_.Prepare(kDeleteAll));
}

int PreferenceStore::GetInt(std::string_view key, int def) { return ReadAs<int>(key, def); }

float PreferenceStore::GetFloat(std::string_view key, float def) { return ReadAs<float>(key, def); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) {
  return ReadAs<std::string>(key, std::string(def));
}

bool PreferenceStore::SetInt(std::string_view key, int value) { return Write(key, value); }

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Error("Could not save preference " + Quoted(key) + " in " + Describe() +
               ": NaN is not a storable number");
    return false;
  }
  return Write(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return Read(key).has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  SqliteStatement::Use use(delete_);
  delete_.BindText(1, key);
  if (!Run(delete_)) LogFailure("delete preference " + Quoted(key));
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  SqliteStatement::Use use(deleteAll_);
  if (!Run(deleteAll_)) LogFailure("delete all preferences");
}

template <typename T>
T PreferenceStore::ReadAs(std::string_view key, T def) {
  std::lock_guard lock(mutex_);
  std::optional<Value> value = Read(key);
  T* typed = value ? std::get_if<T>(&*value) : nullptr;
  return typed != nullptr ? std::move(*typed) : def;
}

std::optional<PreferenceStore::Value> PreferenceStore::Read(std::string_view key) {
  SqliteStatement::Use use(select_);
  select_.BindText(1, key);
  const int code = select_.Step();
  if (code == SQLITE_DONE) return std::nullopt;
  if (code != SQLITE_ROW) {
    db_.NoteFailure(code);
    LogFailure("read preference " + Quoted(key));
    return std::nullopt;
  }
  return DecodeRow();
}

std::optional<PreferenceStore::Value> PreferenceStore::DecodeRow() const {
  const std::string kind = select_.ColumnText(0);
  if (kind == "string") return select_.ColumnText(1);
  if (kind == "float") return static_cast<float>(select_.ColumnDouble(1));
  const std::int64_t wide = select_.ColumnInt64(1);
  // An int that does not fit (a file edited by hand) is no int of ours.
  if (kind != "int" || wide < std::numeric_limits<int>::min() ||
      wide > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(wide);
}

bool PreferenceStore::Write(std::string_view key, const Value& value) {
  std::lock_guard lock(mutex_);
  SqliteStatement::Use use(upsert_);
  upsert_.BindText(1, key);
  upsert_.BindText(2, KindName(value.index()));
  BindValue(value);
  if (Run(upsert_)) return true;
  LogFailure("save preference " + Quoted(key));
  return false;
}

void PreferenceStore::BindValue(const Value& value) {
  if (const int* number = std::get_if<int>(&value)) upsert_.BindInt64(3, *number);
  if (const float* real = std::get_if<float>(&value)) upsert_.BindDouble(3, *real);
  if (const std::string* text = std::get_if<std::string>(&value)) upsert_.BindText(3, *text);
}

bool PreferenceStore::Run(SqliteStatement& statement) {
  const int code = statement.Step();
  if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
  db_.NoteFailure(code);
  return false;
}

void PreferenceStore::LogFailure(const std::string& action) const {
  Log::Error("Could not " + action + " in " + Describe() + ": " + db_.LastError().message);
}

std::string PreferenceStore::Describe() const {
  return IsInMemory() ? std::string("the in-memory preference store") : QuotedPath(file_);
}

}  // namespace engine
