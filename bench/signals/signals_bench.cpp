// Signal firing and delivery: the cost of one queued signal through one subscriber, and whether
// the steady state allocates (counted by the shared allocation counter).
#include <benchmark/benchmark.h>

#include <string>

#include "core/signals.h"
#include "support/alloc_counter.h"

namespace {

using GameCore::Bind;
using GameCore::SignalHub;

struct Counter {
  long long total = 0;
  void OnTouch(const GameCore::TouchBeganSignal& signal) { total += static_cast<long long>(signal.pos.x); }
  void OnTiles(std::span<const Tundrel::DestroyTileSignal>, int count) { total += count; }
  void OnButton(const Tundrel::ButtonPressedSignal& signal) {
    total += static_cast<long long>(signal.buttonName.size());
  }
};

// Runs the loop, then reports the allocations per iteration made after the warm-up.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
  for (int i = 0; i < 16; ++i) body();  // warm-up: the queue reaches its working size
  const AllocCounter::Scope allocations;
  for (auto _ : state) body();
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(allocations.Made()) / static_cast<double>(state.iterations()));
}

void BM_FireDispatchOneSubscriber(benchmark::State& state) {
  Counter counter;
  SignalHub::Bind(Bind(&counter, &Counter::OnTouch));
  Measure(state, [] {
    SignalHub::Fire(GameCore::TouchBeganSignal(Engine::Vector2{1.0f, 2.0f}));
    SignalHub::Dispatch();
  });
  benchmark::DoNotOptimize(counter.total);
  SignalHub::Unbind(Bind(&counter, &Counter::OnTouch));
}
BENCHMARK(BM_FireDispatchOneSubscriber);

// The audio listener's load at the end of a big pop: a burst to a batch subscriber.
void BM_FireBurstDispatchBatch(benchmark::State& state) {
  Counter counter;
  SignalHub::Bind(Bind(&counter, &Counter::OnTiles));
  const auto burst = state.range(0);
  Measure(state, [burst] {
    for (long long i = 0; i < burst; ++i) SignalHub::Fire(Tundrel::DestroyTileSignal{});
    SignalHub::Dispatch();
  });
  benchmark::DoNotOptimize(counter.total);
  SignalHub::Unbind(Bind(&counter, &Counter::OnTiles));
}
BENCHMARK(BM_FireBurstDispatchBatch)->Arg(10)->Arg(100);

// A signal carrying a string; the queue slot reuses its capacity from frame to frame.
void BM_FireDispatchStringSignal(benchmark::State& state) {
  Counter counter;
  SignalHub::Bind(Bind(&counter, &Counter::OnButton));
  const Tundrel::ButtonPressedSignal pressed("buttonOpenTheLuckySpinPopup");
  Measure(state, [&pressed] {
    SignalHub::Fire(pressed);
    SignalHub::Dispatch();
  });
  benchmark::DoNotOptimize(counter.total);
  SignalHub::Unbind(Bind(&counter, &Counter::OnButton));
}
BENCHMARK(BM_FireDispatchStringSignal);

}  // namespace

BENCHMARK_MAIN();
