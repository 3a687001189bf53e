// The diagnostics overlay lists every remote setting once a frame (RemoteConfig::GetStats). A
// server may send many keys within the reply's size cap (some 28000 in 256 KiB): the listing
// must stay linear in the key count, or one large reply stalls every frame.
//
// BM_StatsListing/N: one listing of N settings "k0": 0 ... "kN-1": 0. Compare the time per key
// across N: flat is linear; growing with N is a look-up per key.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/managers/RemoteConfig.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "platform/registry/Json.h"

namespace {

void BM_StatsListing(benchmark::State& state) {
  const auto keys = static_cast<int>(state.range(0));
  engine::Json settings = engine::Json::object();
  for (int i = 0; i < keys; ++i) settings["k" + std::to_string(i)] = 0;
  remote_testing::ScriptedRemoteConfig service;  // installed while it lives
  service.SetConfig(settings);
  Managers::RemoteConfig remote;
  remote.isDataReady = true;
  for (auto _ : state) benchmark::DoNotOptimize(remote.GetStats());
  state.counters["time_per_key"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatsListing)->Arg(1000)->Arg(8000)->Arg(28000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
