#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PreferenceTable.h"

namespace engine {

// Player preferences (ints, floats, strings by key) in one SQLite file, usually
// "<data folder>/prefs.sqlite3". The engine owns the store; game code reaches it through Prefs.
//
// Values are typed: a key holds one int, float or string, and a getter of another type returns
// its default. Setting a key replaces its value and its type.
//
// Durability. While the file accepts writes, every Set* is committed before it returns, except
// inside a group (BeginGroup/EndGroup, see PrefsTransaction): the sets of a group are committed
// together when the outermost group ends, so a logical change made of several values (a
// purchase: money, level, supply) is in the file entirely or not at all. The file is in WAL
// journal mode with synchronous=NORMAL: a commit is appended to "<file>-wal" with write() but
// not fsync'ed. So a value that was committed survives the game crashing or being killed at any
// moment, and the file is never left damaged by that. It does NOT survive a power cut or an
// operating-system crash: the last commits before one may be lost (the store rolls back to an
// older, still consistent state). This keeps a set to some microseconds, cheap enough to call
// from gameplay code; about once per 1000 pages written a commit also checkpoints, which
// fsyncs and can take milliseconds.
//
// A file that refuses writes (a full disk, a read-only file or folder, another process holding
// the lock, unusable -wal/-shm companions) is not damaged and is never moved. The store then
// holds every change in memory, reads see those changes, and RetryUnwritten() (called by the
// engine every frame; it tries at most every kRetryInterval, and never waits for a lock) writes
// them all back in one transaction as soon as the file takes them. It says so once, in a
// warning. A file that cannot even be read when the store opens is read from a private copy.
//
// Damage. Open() never fails: a file that is not a database, fails a quick integrity check,
// holds a "preferences" table of another shape, or is not a regular file at all is moved aside
// (see CorruptFileMover) with one warning naming both paths, and a fresh store starts at the
// original path. When no usable file store can be had, an error is logged and the store lives
// in memory for this session.
//
// Threads: every call locks the store, so it may be used from any thread. A group collects the
// sets of every thread while it is open.
class PreferenceStore {
 public:
  static constexpr std::chrono::milliseconds kRetryInterval{500};

  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
  // A store that keeps nothing after the process ends. Throws std::runtime_error only if
  // SQLite cannot make even that (out of memory).
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  // Makes a last attempt to write back what the file refused, and says what is lost if it fails.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int def = 0);
  float GetFloat(std::string_view key, float def = 0.0f);
  std::string GetString(std::string_view key, std::string_view def = "");
  // The stored int as SQLite holds it (64 bits), so a value that does not fit an int can be
  // told from a missing one; empty when the key is absent or holds another type.
  std::optional<std::int64_t> GetWideInt(std::string_view key);
  // At most the first `maxBytes` bytes of the stored string, for a look at one that may be of
  // any length; empty when the key is absent or holds another type.
  std::optional<std::string> GetStringStart(std::string_view key, std::size_t maxBytes);

  // True when the value is taken: committed, or held for its group or for writing back. False
  // only for NaN, which cannot be stored and is refused with an error naming the key.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Groups nest; the changes commit when the outermost one ends.
  void BeginGroup();
  void EndGroup();

  // Writes back what the file refused, if `now` is at least kRetryInterval past the last try.
  void RetryUnwritten(std::chrono::steady_clock::time_point now);
  // Changes made but not yet in the file (a group is open, or the file refuses writes).
  bool HasUnwritten();

  // Logs `text` as a warning the first time it is asked for on this store, and never again,
  // so a check made every frame reports a bad value once.
  void WarnOnce(const std::string& text);

  bool IsInMemory() const { return file_.empty(); }
  // The file this store writes to; empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = PreferenceTable::Value;

  PreferenceStore(std::unique_ptr<PreferenceTable> table, std::filesystem::path file);

  static std::unique_ptr<PreferenceStore> RecoverUnusable(const std::filesystem::path& file,
                                                          const SqliteError& reason);
  static std::unique_ptr<PreferenceStore> OpenWriteBehind(const std::filesystem::path& file,
                                                          const SqliteError& reason);
  static std::unique_ptr<PreferenceStore> FallBackToMemory(std::string_view why);
  static std::optional<PreferenceTable::Rows> ReadFileAnyway(const std::filesystem::path& file,
                                                             SqliteError& reason);

  // Everything below expects mutex_ held.
  // The value as the store holds it (no copy: a string may be of any length), or null when the
  // key is absent; valid until the store next changes.
  const Value* Read(std::string_view key);
  void Change(std::string_view key, std::optional<Value> value);
  void Cache(std::string_view key, const std::optional<Value>& value);
  void RecordUnwritten(std::string_view key, std::optional<Value> value);
  // Empties unwritten_ once it is in the file, keeping some of its nodes for the next changes.
  void ForgetUnwritten();
  void CommitIfDue();
  bool WriteUnwritten(SqliteError& reason);
  bool Reconnect();
  void FallBehind(const SqliteError& reason);
  std::string Describe() const;

  std::mutex mutex_;
  std::filesystem::path file_;
  // The connection; none while the file cannot be opened for writing.
  std::unique_ptr<PreferenceTable> table_;
  // Every value this session has read or written: what reads fall back to while the file
  // refuses, so the game plays on its progress as it stands.
  PreferenceTable::Rows known_;
  PreferenceTable::Changes unwritten_;
  static constexpr std::size_t kSpareEntries = 64;
  std::vector<decltype(PreferenceTable::Changes::entries)::node_type> spareEntries_;
  // What the file holds for each key read or set through this connection, absent keys
  // included: repeated reads (the wallet, on every catch) skip SQLite. A set replaces its
  // entry; a fresh connection starts with none, since the file may have changed meanwhile.
  std::map<std::string, std::optional<Value>, std::less<>> cached_;
  int openGroups_ = 0;
  // The file refused a read or write: reads come from memory, writes wait for RetryUnwritten.
  bool behind_ = false;
  // False when the progress in the file could not be read at all: what this session builds on
  // defaults must not replace it, so nothing is written back.
  bool writesBack_ = true;
  bool warnedBehind_ = false;
  std::chrono::steady_clock::time_point nextRetry_{};
  SqliteError lastRefusal_;  // why the file last refused, for the message should it never relent
  std::set<std::string> warned_;
};

}  // namespace engine
