// Signal firing and delivery: the cost of one queued signal through one subscriber, and whether
// the steady state allocates (counted by the replaced global operator new below).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/signals.h"

namespace {

std::atomic<long long> gAllocations{0};

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  const long long before = gAllocations.load();
  for (auto _ : state) body();
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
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
