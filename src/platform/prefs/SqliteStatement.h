#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

// Owns one prepared statement for the life of its connection, so the SQL is compiled once and
// every call only binds, steps and resets. The connection (SqliteDatabase) must outlive it.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  explicit operator bool() const { return statement_ != nullptr; }

  // Binding by index; parameters are numbered from 1 as in the SQL (?1, ?2, ...). Text is
  // copied by SQLite, so the view only has to live for the call.
  void BindText(int index, std::string_view text);
  void BindInt64(int index, std::int64_t value);
  void BindDouble(int index, double value);

  // Returns SQLite's result code: SQLITE_ROW, SQLITE_DONE or an error.
  int Step();
  // Clears bindings and rewinds, ready for the next use; harmless after an error.
  void Reset();

  int ColumnType(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;

  // Resets the statement when a use of it ends, on every return path.
  class Use {
   public:
    explicit Use(SqliteStatement& statement) : statement_(statement) {}
    ~Use() { statement_.Reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    SqliteStatement& statement_;
  };

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
