/*
 * Keeps service events in an SQLite table until a reader has dealt with them. Append writes an
 * event and, in the same transaction, deletes the oldest rows past the cap and counts them as
 * dropped. Peek reads the oldest rows and that count without changing either, and Remove then
 * deletes what the Peek returned. They do nothing until Prepare has compiled the statements, which
 * ready_ records. A file that cannot serve is replaced by an in-memory database, and durable_
 * tells the two apart.
 */
#include "services/events/EventQueue.h"

#include <utility>

#include <sqlite3.h>

#include "platform/files/BrowserStorage.h"
#include "platform/log/Log.h"

namespace services {

namespace {

constexpr int kBusyTimeoutMilliseconds = 2000;
// Can run on every open: existing tables and an existing dropped count are left alone.
// AUTOINCREMENT keeps ids rising even after the newest rows are deleted, which the order of Peek
// and the range delete of Remove rest on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  service TEXT NOT NULL, call TEXT NOT NULL, parameters TEXT NOT NULL, time REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO counters (name, value) VALUES ('dropped', 0);";
constexpr const char* kInsert = "INSERT INTO events (service, call, parameters, time) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kExcess = "SELECT max(0, count(*) - ?1) FROM events";
constexpr const char* kTrim = "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)";
constexpr const char* kAddDropped = "UPDATE counters SET value = value + ?1 WHERE name = 'dropped'";
constexpr const char* kPeek = "SELECT id, service, call, parameters, time FROM events ORDER BY id LIMIT ?1";
constexpr const char* kRemove = "DELETE FROM events WHERE id <= ?1";
// Takes off just what was reported: with 5 reported and 2 more dropped since, 7 - 5 leaves 2 for
// the next batch.
constexpr const char* kTakeDropped = "UPDATE counters SET value = max(0, value - ?1) WHERE name = 'dropped'";
constexpr const char* kCount = "SELECT count(*) FROM events";
constexpr const char* kDropped = "SELECT value FROM counters WHERE name = 'dropped'";

// SQLite gives ":memory:" and "file:" names special meanings; "./" keeps a relative name a file.
std::string SqliteName(const std::filesystem::path& file) {
  return file.is_absolute() ? file.string() : (std::filesystem::path(".") / file).string();
}

// Runs a statement that returns no rows, with its parameters already bound; a failure is kept
// as the connection's last error, for the warning to name.
bool Done(engine::SqliteDatabase& db, engine::SqliteStatement& statement) {
  engine::SqliteStatement::Use use(statement);
  const int code = statement.Step();
  if (code != SQLITE_DONE) db.NoteFailure(code);
  return code == SQLITE_DONE;
}

}  // namespace

EventQueue::EventQueue() : db_(engine::SqliteDatabase::Open(":memory:")), name_("memory") { ready_ = Prepare(); }

EventQueue::EventQueue(const std::filesystem::path& file, std::int64_t capacity, Warn warn)
    : warn_(std::move(warn)),
      db_(engine::SqliteDatabase::Open(SqliteName(file))),
      capacity_(capacity),
      name_(file.string()) {
  if (db_.Opened() && !db_.IsReadOnly()) {
    db_.SetBusyTimeout(kBusyTimeoutMilliseconds);
    // Stops at the first step that fails. FULL syncs the WAL at each commit; the tables and
    // statements must be ready too before the file counts as durable.
    durable_ = db_.Exec("PRAGMA journal_mode = WAL") && db_.Exec("PRAGMA synchronous = FULL") && Prepare();
  }
  if (durable_) {
    ready_ = true;
    return;
  }
  Warning("Service events: the queue " + name_ + " cannot be used (" + db_.LastError().message +
          "); this session's events are kept in memory only");
  // Statements go before the connection they were prepared on.
  for (engine::SqliteStatement* statement :
       {&insert_, &excess_, &trim_, &addDropped_, &peek_, &remove_, &takeDropped_, &count_, &dropped_})
    *statement = engine::SqliteStatement();
  db_ = engine::SqliteDatabase::Open(":memory:");
  ready_ = Prepare();
}

bool EventQueue::Prepare() {
  if (!db_.Exec(kSchema)) return false;
  insert_ = db_.Prepare(kInsert);
  excess_ = db_.Prepare(kExcess);
  trim_ = db_.Prepare(kTrim);
  addDropped_ = db_.Prepare(kAddDropped);
  peek_ = db_.Prepare(kPeek);
  remove_ = db_.Prepare(kRemove);
  takeDropped_ = db_.Prepare(kTakeDropped);
  count_ = db_.Prepare(kCount);
  dropped_ = db_.Prepare(kDropped);
  return insert_ && excess_ && trim_ && addDropped_ && peek_ && remove_ && takeDropped_ && count_ && dropped_;
}

// Common exit for a failed step of a transaction: it rolls the whole of it back, so trimmed rows
// are not lost without being counted, and returns false for the caller to pass on. warned_ limits
// this to one warning per queue.
bool EventQueue::Fail(const char* what) {
  // The failed step's own error, read before the rollback puts its result in its place.
  const std::string error = db_.LastError().message;
  db_.Exec("ROLLBACK");
  if (!warned_) {
    warned_ = true;
    Warning(std::string("Service events: ") + what + " failed on " + name_ + ": " + error);
  }
  return false;
}

void EventQueue::Warning(const std::string& text) const {
  if (warn_)
    warn_(text);
  else
    engine::Log::Warning(text);
}

bool EventQueue::Append(const ServiceEvent& event) {
  if (!ready_) return false;
  // IMMEDIATE takes the write lock up front, so a wait for another connection happens here and not
  // halfway through the transaction.
  if (!db_.Exec("BEGIN IMMEDIATE")) return Fail("queueing an event");
  insert_.BindText(1, event.service);
  insert_.BindText(2, event.call);
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
  insert_.BindText(3, event.parameters.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
  insert_.BindDouble(4, event.time);
  if (!Done(db_, insert_)) return Fail("queueing an event");
  // Counted after the insert, so the new row is included: 10001 rows with a cap of 10000 give an
  // excess of 1.
  excess_.BindInt64(1, capacity_);
  const std::optional<std::int64_t> excess = QueryCount(excess_);
  if (!excess) return Fail("trimming the queue");
  if (*excess > 0) {
    trim_.BindInt64(1, *excess);
    if (!Done(db_, trim_)) return Fail("trimming the queue");
    addDropped_.BindInt64(1, *excess);
    if (!Done(db_, addDropped_)) return Fail("counting dropped events");
  }
  if (!db_.Exec("COMMIT")) return Fail("committing an event");
  if (durable_) engine::BrowserStorage::Committed();
  return true;
}

EventQueue::Batch EventQueue::Peek(std::size_t count) {
  Batch batch;
  if (!ready_) return batch;
  {
    engine::SqliteStatement::Use use(peek_);
    peek_.BindInt64(1, static_cast<std::int64_t>(count));
    while (peek_.Step() == SQLITE_ROW) {
      ServiceEvent event;
      event.id = peek_.ColumnInt64(0);
      event.service = peek_.ColumnText(1);
      event.call = peek_.ColumnText(2);
      // Parsing without exceptions yields a discarded value for bad text, which the next line
      // turns into an empty object, so one bad row does not stop the batch.
      event.parameters = engine::Json::parse(peek_.ColumnText(3), nullptr, false);
      if (!event.parameters.is_object()) event.parameters = engine::Json::object();
      event.time = peek_.ColumnDouble(4);
      batch.events.push_back(std::move(event));
    }
  }
  batch.dropped = Dropped();
  return batch;
}

bool EventQueue::Remove(const Batch& batch) {
  if (!ready_) return false;
  if (!db_.Exec("BEGIN IMMEDIATE")) return Fail("removing a sent batch");
  if (!batch.events.empty()) {
    // The batch is ordered by id, so its last event has the highest one; events appended since the
    // Peek have higher ids and stay.
    remove_.BindInt64(1, batch.events.back().id);
    if (!Done(db_, remove_)) return Fail("removing a sent batch");
  }
  takeDropped_.BindInt64(1, batch.dropped);
  if (!Done(db_, takeDropped_)) return Fail("clearing the dropped count");
  if (!db_.Exec("COMMIT")) return Fail("removing a sent batch");
  if (durable_) engine::BrowserStorage::Committed();  // a sent batch is not sent again after a reload
  return true;
}

// An empty result means the queue is not ready or the query gave no row. Append treats that as a
// failure, while Count and Dropped show it as 0.
std::optional<std::int64_t> EventQueue::QueryCount(engine::SqliteStatement& statement) {
  if (!ready_) return std::nullopt;
  engine::SqliteStatement::Use use(statement);
  if (statement.Step() != SQLITE_ROW) return std::nullopt;
  return statement.ColumnInt64(0);
}

std::int64_t EventQueue::Count() { return QueryCount(count_).value_or(0); }

std::int64_t EventQueue::Dropped() { return QueryCount(dropped_).value_or(0); }

}  // namespace services
