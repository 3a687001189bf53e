#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/SqliteDatabase.h"
#include "platform/prefs/SqliteStatement.h"

namespace engine {

// Player preferences (ints, floats, strings by key) in one SQLite file, usually
// "<data folder>/prefs.sqlite3". The engine owns the store; game code reaches it through Prefs.
//
// Values are typed: a key holds one int, float or string, and a getter of another type returns
// its default. Setting a key replaces its value and its type.
//
// Durability. Every Set* is its own committed transaction before it returns. The file is in
// WAL journal mode with synchronous=NORMAL: a commit is appended to "<file>-wal" with write()
// but not fsync'ed. So a value that was set survives the game crashing or being killed at any
// moment (the bytes are already with the operating system), and the file is never left
// damaged by that. It does NOT survive a power cut or an operating-system crash: the last
// commits before one may be lost (the store rolls back to an older, still consistent state).
// This keeps a set to some microseconds, cheap enough to call from gameplay code. The
// exception: about once per 1000 pages written, the set that crosses that mark also
// checkpoints (copies the log into the main file), which does fsync and can take milliseconds.
//
// Damage. Open() never fails: a file that cannot be opened, is not a database, fails a quick
// integrity check or holds a "preferences" table of another shape is moved aside (see
// CorruptFileMover) with one warning naming both paths, and a fresh store starts at the original
// path. A file that is only busy (another process holds it locked) is left where it is. When no
// usable file store can be had, an error is logged and the store lives in memory for this session.
//
// Threads: every call locks the store, so it may be used from any thread.
class PreferenceStore {
 public:
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
  // A store that keeps nothing after the process ends. Throws std::runtime_error only if
  // SQLite cannot make even that (out of memory).
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int def = 0);
  float GetFloat(std::string_view key, float def = 0.0f);
  std::string GetString(std::string_view key, std::string_view def = "");

  // False on failure, with an error logged that names the key and SQLite's message; the
  // previous value is kept then. NaN cannot be stored and is refused the same way.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool IsInMemory() const { return file_.empty(); }
  // The file this store writes to; empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Attempt;

  PreferenceStore(SqliteDatabase db, std::filesystem::path file);

  // An empty path opens in memory.
  static Attempt TryOpen(const std::filesystem::path& file);
  static std::unique_ptr<PreferenceStore> RecoverUnusable(const std::filesystem::path& file,
                                                          const SqliteError& reason);
  static std::unique_ptr<PreferenceStore> FallBackToMemory(std::string_view why);

  bool PrepareStatements();
  // ReadAs and Write take mutex_; the helpers after each of them expect it held.
  template <typename T>
  T ReadAs(std::string_view key, T def);
  std::optional<Value> Read(std::string_view key);
  std::optional<Value> DecodeRow() const;
  bool Write(std::string_view key, const Value& value);
  void BindValue(const Value& value);
  bool Run(SqliteStatement& statement);
  void LogFailure(const std::string& action) const;
  std::string Describe() const;

  std::mutex mutex_;
  // Declared before the statements: they are finalized first, then the connection closes.
  SqliteDatabase db_;
  std::filesystem::path file_;
  SqliteStatement upsert_;
  SqliteStatement select_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
};

}  // namespace engine
