// The cost of one preference set on a real file: each SetInt/SetFloat is its own committed
// WAL transaction with synchronous=NORMAL. The target is a median under 50 microseconds.
//
// Two views of it:
//  - BM_SetInt, BM_SetFloat, BM_SetString: the mean time of a set in each of 10 repetitions,
//    reported as mean/median/stddev over the repetitions;
//  - BM_SetEach/SetInt, BM_SetEach/SetFloat: every set timed on its own, reporting the median
//    and the tail of single sets. About once per 1000 sets a set also checkpoints the WAL into
//    the main file, which fsyncs; that lands in max_us and in the means above, not the median.
// BM_SetIntSynchronousFull does the same upsert with synchronous=FULL, to show in the same run
// what the weaker setting buys.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr int kRepetitions = 10;

// A folder of our own for the store file, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pegfall-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path File() const { return path_ / "prefs.sqlite3"; }

 private:
  std::filesystem::path path_;
};

// A handful of keys, as a settings screen or a game session would touch.
const std::array<std::string, 16>& Keys() {
  static const std::array<std::string, 16> keys = [] {
    std::array<std::string, 16> made;
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = "settings.option" + std::to_string(i);
    return made;
  }();
  return keys;
}

std::unique_ptr<engine::PreferenceStore> OpenFileStore(benchmark::State& state,
                                                       const BenchFolder& folder) {
  auto store = engine::PreferenceStore::Open(folder.File());
  if (store->IsInMemory()) state.SkipWithError("the store fell back to memory");
  return store;
}

void BM_SetInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenFileStore(state, folder);
  int value = 0;
  for (auto _ : state) {
    const bool saved = store->SetInt(Keys()[value % Keys().size()], value);
    benchmark::DoNotOptimize(saved);
    ++value;
  }
}
BENCHMARK(BM_SetInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_SetFloat(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenFileStore(state, folder);
  int step = 0;
  for (auto _ : state) {
    const bool saved =
        store->SetFloat(Keys()[step % Keys().size()], 0.25f * static_cast<float>(step));
    benchmark::DoNotOptimize(saved);
    ++step;
  }
}
BENCHMARK(BM_SetFloat)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_SetString(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenFileStore(state, folder);
  // Each key gets the other value on each visit: SQLite skips writing a cell whose bytes do
  // not change, which would time a commit that writes nothing.
  const std::array<std::string, 2> values = {"windowed", "fullscreen"};
  std::size_t step = 0;
  for (auto _ : state) {
    const bool saved =
        store->SetString(Keys()[step % Keys().size()], values[(step / Keys().size()) % 2]);
    benchmark::DoNotOptimize(saved);
    ++step;
  }
}
BENCHMARK(BM_SetString)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  BenchFolder folder;
  auto store = OpenFileStore(state, folder);
  for (const auto& key : Keys()) store->SetInt(key, 7);
  int step = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(Keys()[step++ % Keys().size()]));
}
BENCHMARK(BM_GetInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

double Percentile(std::vector<double>& samples, double fraction) {
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                   samples.end());
  return samples[index];
}

using Setter = bool (*)(engine::PreferenceStore&, int step);

bool SetIntStep(engine::PreferenceStore& store, int step) {
  return store.SetInt(Keys()[static_cast<std::size_t>(step) % Keys().size()], step);
}

bool SetFloatStep(engine::PreferenceStore& store, int step) {
  return store.SetFloat(Keys()[static_cast<std::size_t>(step) % Keys().size()],
                        0.25f * static_cast<float>(step));
}

// Times every set on its own and reports the median and the tail of single sets.
void BM_SetEach(benchmark::State& state, Setter set) {
  using Clock = std::chrono::steady_clock;
  BenchFolder folder;
  auto store = OpenFileStore(state, folder);
  std::vector<double> microseconds;
  microseconds.reserve(static_cast<std::size_t>(state.max_iterations));
  int step = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool saved = set(*store, step++);
    microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    benchmark::DoNotOptimize(saved);
  }
  if (microseconds.empty()) return;
  state.counters["median_us"] = Percentile(microseconds, 0.5);
  state.counters["p90_us"] = Percentile(microseconds, 0.9);
  state.counters["p99_us"] = Percentile(microseconds, 0.99);
  state.counters["max_us"] = *std::max_element(microseconds.begin(), microseconds.end());
}
BENCHMARK_CAPTURE(BM_SetEach, SetInt, &SetIntStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000);
BENCHMARK_CAPTURE(BM_SetEach, SetFloat, &SetFloatStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000);

// The store's upsert on a bare connection with synchronous=FULL (an fsync per commit).
void BM_SetIntSynchronousFull(benchmark::State& state) {
  BenchFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open(folder.File().c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
               "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
               " value NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO preferences (key, kind, value) VALUES (?1, 'int', ?2) "
                     "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &upsert, nullptr);
  int value = 0;
  for (auto _ : state) {
    const std::string& key = Keys()[value % Keys().size()];
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value++);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_SetIntSynchronousFull)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
