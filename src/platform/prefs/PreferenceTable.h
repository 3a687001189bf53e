#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/SqliteDatabase.h"
#include "platform/prefs/SqliteError.h"
#include "platform/prefs/SqliteStatement.h"

namespace engine {

// The "preferences" table of one SQLite connection: key, kind ("int", "float", "string") and
// value. It checks a file before it writes anything into it, and knows nothing of what to do
// when the file fails: that is PreferenceStore's policy.
class PreferenceTable {
 public:
  // Ints are kept 64 bits wide, as SQLite stores them, so a caller can tell a value that does
  // not fit an int from a missing one.
  using Value = std::variant<std::int64_t, float, std::string>;
  using Rows = std::map<std::string, Value, std::less<>>;
  // Changes to write in one transaction: everything is deleted first when `clearAll` is set,
  // then each entry is stored (a value) or deleted (none).
  struct Changes {
    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> entries;
    bool Empty() const { return !clearAll && entries.empty(); }
  };

  enum class Access {
    ReadWrite,  // a store to write to: WAL journal, synchronous=NORMAL, the table made if missing
    ReadOnly,   // only reading what a file holds; nothing in it is changed
  };
  struct Opened {
    std::unique_ptr<PreferenceTable> table;
    SqliteError error;
    // The file itself is unusable (not a database, damaged, or a table of another shape), as
    // opposed to being busy, full or not writable just now.
    bool damaged = false;
  };

  // An empty path opens a private in-memory table. `busyMilliseconds` is how long the checks
  // wait for another connection's lock; the table then waits for none (see SetBusyTimeout).
  static Opened Open(const std::filesystem::path& file, Access access, int busyMilliseconds);

  // True with `value` set (or left empty when the key is absent); false when the read failed.
  bool Read(std::string_view key, std::optional<Value>& value);
  bool ReadAll(Rows& rows);
  // All of it or nothing: on failure the file is as it was.
  bool Apply(const Changes& changes);

  const SqliteError& LastError() const { return db_.LastError(); }
  void SetBusyTimeout(int milliseconds) { db_.SetBusyTimeout(milliseconds); }

  static const char* KindName(const Value& value);

 private:
  explicit PreferenceTable(SqliteDatabase db) : db_(std::move(db)) {}

  bool PrepareStatements(Access access);
  std::optional<Value> DecodeRow(const SqliteStatement& statement, int kindColumn) const;
  bool ApplyOne(std::string_view key, const std::optional<Value>& value);
  bool Run(SqliteStatement& statement);

  // Declared before the statements: they are finalized first, then the connection closes.
  SqliteDatabase db_;
  SqliteStatement upsert_;
  SqliteStatement select_;
  SqliteStatement selectAll_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
};

}  // namespace engine
