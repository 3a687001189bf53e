// A headless autoplay session as the executable runs it (`--headless --autoplay --seconds 1800`):
// the shipped game from its boot scene, a fresh data folder, the autoplayer tapping and buying,
// no drawing. It shows whether the cost of a frame follows the balls in play or grows with the
// session (objects never released, lists that only grow).
//
//  - BM_HeadlessAutoplay: one session of 1,800 game seconds. Counters: x_real_time (game seconds
//    per wall second over the whole session), minute1_us and minute30_us (mean wall time per
//    frame in the first and the last game minute), growth (minute 30 over minute 1),
//    cpu_x_real_time and cpu_growth (the same by the CPU time of the thread, see
//    ThreadClock.h), the balls falling in those minutes and the cost per falling ball, and the
//    scene objects at the end. The cost of every minute is printed to standard error.
//
// The per-minute lines also give the balls falling, the scene objects and the tweens running, to
// tell a cost that follows the balls from one that follows the session.
//
// Targets: x_real_time at least 400; growth at most 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Rigidbody2D.h"

#include "ThreadClock.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMinutes = 30;
constexpr int kFramesPerMinute = 60 * 60;  // headless frames are 1/60 s
constexpr int kFramesPerSample = 60;        // balls and objects are counted once a second

// Moving bodies in the physics: the balls falling (the rest travel routes or wait in the pool).
int Falling(const engine::Scene& scene) {
  int n = 0;
  for (const engine::Rigidbody2D* body : scene.FindComponents<engine::Rigidbody2D>())
    n += body->InSimulation() && body->BodyType() == engine::BodyType2D::Dynamic;
  return n;
}

struct Minute {
  double seconds = 0;
  double cpuSeconds = 0;  // the CPU time of the thread over the same frames
  double falling = 0;  // mean of the samples
  double objects = 0;
  double tweens = 0;  // tweens running (mean of the samples)
  double subSteps = 0;  // physics sub-steps of the sampled frames' last step (mean of the samples)
};

std::filesystem::path FreshDataFolder() {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("pegfall-bench-headless-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void BM_HeadlessAutoplay(benchmark::State& state) {
  engine::Log::SetSink([](engine::LogSeverity severity, std::string_view text) {
    if (severity == engine::LogSeverity::Error) engine::Log::WriteToStandardError(severity, text);
  });
  const std::filesystem::path folder = FreshDataFolder();
  std::vector<Minute> minutes;
  std::size_t objects = 0;
  for (auto _ : state) {
    GameSession::Options options;
    options.dataFolder = folder;
    GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    Autoplay autoplay(session);
    for (int minute = 0; minute < kMinutes; ++minute) {
      Minute m;
      for (int sample = 0; sample < kFramesPerMinute / kFramesPerSample; ++sample) {
        // The clocks are read around each second of frames, not around every frame: reading the
        // thread's CPU clock is a system call, and twice a frame it was a few per cent of a
        // frame that costs microseconds. The counting below stays outside the timing.
        const auto start = Clock::now();
        const double cpuStart = bench_support::ThreadSeconds();
        for (int frame = 0; frame < kFramesPerSample; ++frame) {
          autoplay.BeforeFrame();
          session.Frame();
        }
        m.cpuSeconds += bench_support::ThreadSeconds() - cpuStart;
        m.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        m.falling += Falling(session.engine().scene());
        m.objects += static_cast<double>(session.engine().scene().ObjectCount());
        m.tweens += static_cast<double>(session.engine().tweens().LiveCount());
        m.subSteps += session.engine().physics2d().LastSubStepCount();
      }
      m.falling /= kFramesPerMinute / kFramesPerSample;
      m.objects /= kFramesPerMinute / kFramesPerSample;
      m.tweens /= kFramesPerMinute / kFramesPerSample;
      m.subSteps /= kFramesPerMinute / kFramesPerSample;
      minutes.push_back(m);
    }
    objects = session.engine().scene().ObjectCount();
  }
  std::filesystem::remove_all(folder);
  if (minutes.size() != kMinutes) return;
  double total = 0, cpuTotal = 0;
  for (int minute = 0; minute < kMinutes; ++minute) {
    const Minute& m = minutes[minute];
    total += m.seconds;
    cpuTotal += m.cpuSeconds;
    std::fprintf(stderr,
                 "minute %2d: %7.1f us per frame (CPU %7.1f), %6.1f balls falling, %6.0f scene objects, %6.1f tweens, "
                 "%4.2f physics sub-steps\n",
                 minute + 1, m.seconds * 1e6 / kFramesPerMinute, m.cpuSeconds * 1e6 / kFramesPerMinute, m.falling,
                 m.objects, m.tweens, m.subSteps);
  }
  const double cpuFirst = minutes.front().cpuSeconds * 1e6 / kFramesPerMinute;
  const double cpuLast = minutes.back().cpuSeconds * 1e6 / kFramesPerMinute;
  state.counters["cpu_x_real_time"] = kMinutes * 60.0 / cpuTotal;
  state.counters["cpu_growth"] = cpuLast / cpuFirst;
  const double first = minutes.front().seconds * 1e6 / kFramesPerMinute;
  const double last = minutes.back().seconds * 1e6 / kFramesPerMinute;
  state.counters["x_real_time"] = kMinutes * 60.0 / total;
  state.counters["minute1_us"] = first;
  state.counters["minute30_us"] = last;
  state.counters["growth"] = last / first;
  state.counters["scene_objects"] = static_cast<double>(objects);
  state.counters["minute1_falling"] = minutes.front().falling;
  state.counters["minute30_falling"] = minutes.back().falling;
  // Per falling ball (at least one, the frame's own cost): flat when the cost follows the balls.
  state.counters["minute1_us_per_ball"] = first / std::max(1.0, minutes.front().falling);
  state.counters["minute30_us_per_ball"] = last / std::max(1.0, minutes.back().falling);
}
BENCHMARK(BM_HeadlessAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
