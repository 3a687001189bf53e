// Steady play through the input phase: a tap every frame (a press one frame, its release and
// tap the next) with a TouchController on, listeners on all three notifications, and an
// interface of raycast-target images (the argument: 0 or 24) that every press is tested
// against; the two sizes show what the interface raycast costs apart from the rest.
//
// The target is no allocation once warm: each benchmark counts the heap allocations made
// while it runs (global operator new is replaced in this program) and reports them per frame.
// BM_IdleFrame is the same scene with no input, for the input phase's share of a frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "platform/input/Key.h"
#include "platform/input/TouchController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include "CountingAllocator.h"

using bench_support::HeapAllocations;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct TapCounter : engine::Component {
  long long downs = 0, ups = 0, taps = 0;
  void OnCreate() override {
    auto& touch = engine::Engine::Current()->touch();
    touch.FingerDown.Add(this, &TapCounter::Down);
    touch.FingerUp.Add(this, &TapCounter::Up);
    touch.FingerTap.Add(this, &TapCounter::Tapped);
  }
  void Down(const engine::Finger&) { ++downs; }
  void Up(const engine::Finger&) { ++ups; }
  void Tapped(const engine::Finger&) { ++taps; }
};

// The board's interface: a canvas with a column of buttons down each side.
TapCounter& BuildScene(engine::Engine& engine, int images) {
  auto& scene = engine.scene();
  auto& input = scene.CreateObject("input");
  input.AddComponent<engine::TouchController>();
  auto* counter = input.AddComponent<TapCounter>();
  auto& canvasObject = scene.CreateObject("canvas");
  canvasObject.AddComponent<engine::Canvas>();
  for (int i = 0; i < images; ++i) {
    auto& button = scene.CreateObject("button", &canvasObject);
    auto* rect = button.AddComponent<engine::RectTransform>();
    rect->SetAnchors({i % 2 == 0 ? 0.f : 1.f, 0}, {i % 2 == 0 ? 0.f : 1.f, 0});
    rect->SetAnchoredPosition(
        {i % 2 == 0 ? 80.f : -80.f, 100.f + 140.f * static_cast<float>(i / 2)});
    rect->SetSizeDelta({120, 120});
    button.AddComponent<engine::Image>();
  }
  return *counter;
}

void Report(benchmark::State& state, long long allocationsMade) {
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocationsMade) /
                                                          static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}

void BM_IdleFrame(benchmark::State& state) {
  const long long start = HeapAllocations();
  engine::Engine engine;
  BuildScene(engine, static_cast<int>(state.range(0)));
  engine.RunFrames(120);
  const long long before = HeapAllocations();
  for (auto _ : state) engine.Frame(kFrame);
  Report(state, HeapAllocations() - before);
  // Proof that the count sees allocations at all: building the scene makes plenty.
  state.counters["setup_allocs"] = benchmark::Counter(static_cast<double>(before - start));
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(24);

void BM_TapEveryFrame(benchmark::State& state) {
  engine::Engine engine;
  TapCounter& counter = BuildScene(engine, static_cast<int>(state.range(0)));
  auto& touch = engine.touch();
  float x = 0;
  auto tapOnce = [&] {
    x = x > 500 ? 0 : x + 7;  // across the board and over the side buttons
    touch.Tap({x, 480});
    engine.Frame(kFrame);
  };
  for (int i = 0; i < 120; ++i) tapOnce();  // warm: every list has grown to its steady size
  const long long before = HeapAllocations();
  for (auto _ : state) tapOnce();
  Report(state, HeapAllocations() - before);
  state.counters["taps_per_press"] =
      benchmark::Counter(static_cast<double>(counter.taps) / static_cast<double>(counter.downs));
}
BENCHMARK(BM_TapEveryFrame)->Arg(0)->Arg(24);

// Two fingers held and dragged, a third tapping, and a key chord, every frame.
void BM_BusyHandsEveryFrame(benchmark::State& state) {
  engine::Engine engine;
  BuildScene(engine, static_cast<int>(state.range(0)));
  auto& touch = engine.touch();
  auto& keyboard = engine.keyboard();
  touch.PressFinger(1, {100, 300});
  touch.PressFinger(2, {400, 300});
  float t = 0;
  bool keyDown = false;
  auto frame = [&] {
    t += 1;
    touch.MoveFinger(1, {100 + static_cast<float>(static_cast<int>(t) % 50), 300});
    touch.MoveFinger(2, {400, 300 + static_cast<float>(static_cast<int>(t) % 70)});
    touch.Tap({270, 700});
    keyDown = !keyDown;
    keyboard.SetKey(engine::Key::LeftCtrl, keyDown);
    keyboard.SetKey(engine::Key::D, keyDown);
    engine.Frame(kFrame);
  };
  for (int i = 0; i < 120; ++i) frame();
  const long long before = HeapAllocations();
  for (auto _ : state) frame();
  Report(state, HeapAllocations() - before);
}
BENCHMARK(BM_BusyHandsEveryFrame)->Arg(0)->Arg(24);

}  // namespace

BENCHMARK_MAIN();
