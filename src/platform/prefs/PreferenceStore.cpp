#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/files/BrowserStorage.h"
#include "platform/log/Log.h"
#include "platform/prefs/CorruptFileMover.h"

namespace engine {

namespace {

// How long opening waits for another connection's lock. Opening happens before play starts;
// afterwards the store never waits: a locked file is written back later instead.
constexpr int kOpenBusyMilliseconds = 250;
// The last write-back, as the store closes, may wait a little longer: nothing is playing then.
constexpr int kClosingBusyMilliseconds = 500;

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

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Whether a file is, or may be, at the path: one in a folder that cannot be searched is hidden,
// not absent, and must be taken for progress that is there.
bool MayExist(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory &&
                                              error != std::errc::not_a_directory);
}

// A folder (or anything else that is not a regular file) where the store file belongs can
// never serve as one: that is damage, not a passing condition.
bool IsNotARegularFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// A private folder for a copy of the store, removed with it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "pegfall-prefs-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceTable> table, std::filesystem::path file)
    : file_(std::move(file)), table_(std::move(table)) {
  spareEntries_.reserve(kSpareEntries);
}

PreferenceStore::~PreferenceStore() {
  std::lock_guard lock(mutex_);
  if (!writesBack_ || unwritten_.Empty()) return;
  if (table_ || Reconnect()) {
    table_->SetBusyTimeout(kClosingBusyMilliseconds);
    if (table_->Apply(unwritten_)) return;
    lastRefusal_ = table_->LastError();
  }
  Log::Error("Preference store " + QuotedPath(file_) + " still refuses writes (" + lastRefusal_.message + "); " +
             std::to_string(unwritten_.entries.size()) + " changes made this session are lost");
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
  if (file.empty()) return FallBackToMemory("Preference store: no file name was given");
  PreferenceTable::Opened first =
      PreferenceTable::Open(file, PreferenceTable::Access::ReadWrite, kOpenBusyMilliseconds);
  if (first.table) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(first.table), file));
    // What reads fall back to should the file refuse later; a failure here shows at the next read.
    store->table_->ReadAll(store->known_);
    return store;
  }
  if (first.damaged || IsNotARegularFile(file)) return RecoverUnusable(file, first.error);
  return OpenWriteBehind(file, first.error);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  PreferenceTable::Opened opened = PreferenceTable::Open({}, PreferenceTable::Access::ReadWrite, 0);
  if (!opened.table)
    throw std::runtime_error("cannot create an in-memory preference store: " + opened.error.message);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(opened.table), {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::RecoverUnusable(const std::filesystem::path& file,
                                                                  const SqliteError& reason) {
  const std::string unusable = "Preference store " + QuotedPath(file) + " was unusable (" + reason.message + ")";
  const auto moved = CorruptFileMover::MoveAside(file, std::chrono::system_clock::now());
  if (!moved.aside) return FallBackToMemory(unusable + " and could not be moved aside (" + moved.error + ")");
  const std::string movedTo = "moved it to " + QuotedPath(*moved.aside);
  if (!moved.error.empty()) return FallBackToMemory(unusable + "; " + movedTo + " but " + moved.error);
  PreferenceTable::Opened fresh =
      PreferenceTable::Open(file, PreferenceTable::Access::ReadWrite, kOpenBusyMilliseconds);
  if (!fresh.table)
    return FallBackToMemory(unusable + "; " + movedTo + " but a fresh store could not be made (" +
                            fresh.error.message + ")");
  Log::Warning(unusable + "; " + movedTo + " and started a fresh store");
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(fresh.table), file));
}

// The file is there (or could be) but refuses to be opened for writing just now. The session
// plays on what it holds, read by any means that leaves it untouched, and writes back later.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenWriteBehind(const std::filesystem::path& file,
                                                                  const SqliteError& reason) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(nullptr, file));
  if (MayExist(file)) {
    SqliteError readFailure;
    if (std::optional<PreferenceTable::Rows> rows = ReadFileAnyway(file, readFailure)) {
      store->known_ = std::move(*rows);
    } else {
      store->writesBack_ = false;
      store->warnedBehind_ = true;  // this error says it all
      Log::Error("Preference store " + QuotedPath(file) + " cannot be opened (" + reason.message +
                 ") nor read (" + readFailure.message +
                 "); it is left as it is, and this session plays on values held in memory that will not be saved");
    }
  }
  store->FallBehind(reason);
  return store;
}

// Read-only access to a WAL file would still need a lock, and would leave a -shm beside it with
// the file's own permissions (a read-only one stays read-only after the file is made writable
// again, and blocks writes). A private copy needs neither, and leaves the folder as it was.
std::optional<PreferenceTable::Rows> PreferenceStore::ReadFileAnyway(const std::filesystem::path& file,
                                                                     SqliteError& reason) {
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    reason = {SQLITE_CANTOPEN, "no private folder for a copy"};
    return std::nullopt;
  }
  const std::filesystem::path copy = scratch.Path() / "prefs.sqlite3";
  std::error_code error;
  std::filesystem::copy_file(file, copy, error);
  // The -wal holds the latest commits (one that is not a file holds none). A -journal left by a
  // writer that died mid-transaction (an older build, another tool) holds what the file held
  // before it: without it the file shows that transaction half done. The -shm is only an index
  // SQLite rebuilds.
  for (const char* companion : {"-wal", "-journal"}) {
    std::error_code notAFile;
    if (!error && std::filesystem::is_regular_file(WithSuffix(file, companion), notAFile))
      std::filesystem::copy_file(WithSuffix(file, companion), WithSuffix(copy, companion), error);
  }
  if (error) {
    reason = {SQLITE_CANTOPEN, "cannot copy it: " + error.message()};
    return std::nullopt;
  }
  // The copy is ours: writable, so SQLite can bring its -wal in, or roll its -journal back, as it
  // opens it.
  for (const char* suffix : {"", "-wal", "-journal"}) {
    if (Exists(WithSuffix(copy, suffix)))
      std::filesystem::permissions(WithSuffix(copy, suffix),
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  }
  PreferenceTable::Opened reader = PreferenceTable::Open(copy, PreferenceTable::Access::ReadWrite, 0);
  PreferenceTable::Rows rows;
  if (reader.table && reader.table->ReadAll(rows)) return rows;
  reason = reader.table ? reader.table->LastError() : reader.error;
  return std::nullopt;
}

std::unique_ptr<PreferenceStore> PreferenceStore::FallBackToMemory(std::string_view why) {
  Log::Error(std::string(why) + "; using an in-memory store for this session, so changes will not be saved");
  return OpenInMemory();
}

int PreferenceStore::GetInt(std::string_view key, int def) {
  const std::optional<std::int64_t> wide = GetWideInt(key);
  // An int that does not fit (a file edited by hand) is no int of ours.
  if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(*wide);
}

std::optional<std::int64_t> PreferenceStore::GetWideInt(std::string_view key) {
  std::lock_guard lock(mutex_);
  const Value* value = Read(key);
  const std::int64_t* number = value ? std::get_if<std::int64_t>(value) : nullptr;
  return number ? std::optional<std::int64_t>(*number) : std::nullopt;
}

float PreferenceStore::GetFloat(std::string_view key, float def) {
  std::lock_guard lock(mutex_);
  const Value* value = Read(key);
  const float* real = value ? std::get_if<float>(value) : nullptr;
  return real ? *real : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) {
  std::lock_guard lock(mutex_);
  const Value* value = Read(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(def);
}

std::optional<std::string> PreferenceStore::GetStringStart(std::string_view key, std::size_t maxBytes) {
  std::lock_guard lock(mutex_);
  const Value* value = Read(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? std::optional<std::string>(text->substr(0, maxBytes)) : std::nullopt;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  Change(key, Value(std::int64_t{value}));
  return true;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Error("Could not save preference " + Quoted(key) + " in " + Describe() + ": NaN is not a storable number");
    return false;
  }
  std::lock_guard lock(mutex_);
  Change(key, Value(value));
  return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  Change(key, Value(std::string(value)));
  return true;
}

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return Read(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  Change(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  known_.clear();
  cached_.clear();
  unwritten_.entries.clear();
  unwritten_.clearAll = true;
  CommitIfDue();
}

void PreferenceStore::BeginGroup() {
  std::lock_guard lock(mutex_);
  ++openGroups_;
}

void PreferenceStore::EndGroup() {
  std::lock_guard lock(mutex_);
  if (openGroups_ == 0) return;
  --openGroups_;
  CommitIfDue();
}

void PreferenceStore::RetryUnwritten(std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (!behind_ || openGroups_ > 0 || now < nextRetry_) return;
  nextRetry_ = now + kRetryInterval;
  if (!writesBack_) return;
  if (!table_ && !Reconnect()) return;
  const std::size_t count = unwritten_.entries.size() + (unwritten_.clearAll ? 1 : 0);
  SqliteError reason;
  if (!WriteUnwritten(reason)) return;
  behind_ = false;
  if (count > 0)
    Log::Info("Preference store " + QuotedPath(file_) + " accepts writes again; wrote back " +
              std::to_string(count) + " changes");
}

bool PreferenceStore::HasUnwritten() {
  std::lock_guard lock(mutex_);
  return !unwritten_.Empty();
}

void PreferenceStore::WarnOnce(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (warned_.insert(text).second) Log::Warning(text);
}

// Unwritten changes come first (a group's, or what the file refused), then the file while it
// answers, then what this session last knew.
const PreferenceStore::Value* PreferenceStore::Read(std::string_view key) {
  const auto held = [](const std::optional<Value>& value) { return value ? &*value : nullptr; };
  if (const auto change = unwritten_.entries.find(key); change != unwritten_.entries.end()) return held(change->second);
  if (unwritten_.clearAll) return nullptr;
  if (!behind_ && table_) {
    if (const auto cached = cached_.find(key); cached != cached_.end()) return held(cached->second);
    std::optional<Value> value;
    if (table_->Read(key, value)) {
      if (value) known_.insert_or_assign(std::string(key), *value);
      Cache(key, value);
      return held(cached_.find(key)->second);
    }
    FallBehind(table_->LastError());
    table_.reset();  // the retry opens a fresh connection, whose checks read the file again
  }
  const auto known = known_.find(key);
  return known != known_.end() ? &known->second : nullptr;
}

void PreferenceStore::Change(std::string_view key, std::optional<Value> value) {
  const auto known = known_.find(key);
  if (!value) {
    if (known != known_.end()) known_.erase(known);
  } else if (known != known_.end()) {
    known->second = *value;
  } else {
    known_.emplace(std::string(key), *value);
  }
  // Once written back, the file holds this value; until then reads take it from unwritten_.
  Cache(key, value);
  RecordUnwritten(key, std::move(value));
  CommitIfDue();
}

// The change's entry reuses a node of an earlier, written one when there is one: a key set on
// every catch does not allocate each time.
void PreferenceStore::RecordUnwritten(std::string_view key, std::optional<Value> value) {
  auto& entries = unwritten_.entries;
  if (const auto entry = entries.find(key); entry != entries.end()) {
    entry->second = std::move(value);
  } else if (!spareEntries_.empty()) {
    auto node = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    node.key().assign(key);
    node.mapped() = std::move(value);
    entries.insert(std::move(node));
  } else {
    entries.emplace(std::string(key), std::move(value));
  }
}

void PreferenceStore::ForgetUnwritten() {
  unwritten_.clearAll = false;
  auto& entries = unwritten_.entries;
  while (!entries.empty() && spareEntries_.size() < kSpareEntries) spareEntries_.push_back(entries.extract(entries.begin()));
  entries.clear();
}

void PreferenceStore::Cache(std::string_view key, const std::optional<Value>& value) {
  if (const auto cached = cached_.find(key); cached != cached_.end())
    cached->second = value;
  else
    cached_.emplace(std::string(key), value);
}

// Outside a group, while the file takes writes, a change is committed before the call returns.
void PreferenceStore::CommitIfDue() {
  if (openGroups_ > 0 || behind_ || unwritten_.Empty()) return;
  SqliteError reason;
  if (!WriteUnwritten(reason)) FallBehind(reason);
}

bool PreferenceStore::WriteUnwritten(SqliteError& reason) {
  if (table_->Apply(unwritten_)) {
    ForgetUnwritten();
    BrowserStorage::Committed();
    return true;
  }
  reason = lastRefusal_ = table_->LastError();
  // A lock passes and a full disk empties on the same connection; anything else (a file made
  // read-only, a broken -shm) may need a fresh one to come right.
  if (reason.code != SQLITE_BUSY && reason.code != SQLITE_LOCKED && reason.code != SQLITE_FULL) table_.reset();
  return false;
}

bool PreferenceStore::Reconnect() {
  PreferenceTable::Opened opened = PreferenceTable::Open(file_, PreferenceTable::Access::ReadWrite, 0);
  if (!opened.table) {
    lastRefusal_ = opened.error;
    return false;
  }
  table_ = std::move(opened.table);
  cached_.clear();
  return true;
}

void PreferenceStore::FallBehind(const SqliteError& reason) {
  behind_ = true;
  lastRefusal_ = reason;
  if (warnedBehind_) return;
  warnedBehind_ = true;
  Log::Warning("Preference store " + QuotedPath(file_) + " cannot be written (" + reason.message +
               "); keeping this session's changes in memory and writing them back once it accepts writes");
}

std::string PreferenceStore::Describe() const {
  return IsInMemory() ? std::string("the in-memory preference store") : QuotedPath(file_);
}

}  // namespace engine
