#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "rules/classic_board_generator.h"
#include "rules/classic_hint.h"

namespace Tundrel {
namespace {

// One clearable board of the chosen size and colours, seed after seed: the mean is what a new
// Classic match waits for; the slowest of a few hundred seeds is reported beside it.
void BM_ClearableBoard(benchmark::State& state) {
  const ClassicBoardGenerator generator(static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)),
                                        static_cast<int>(state.range(2)));
  std::uint64_t seed = 0;
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const GeneratedBoard made = generator.Clearable(seed++);
    slowest = std::max(
        slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    benchmark::DoNotOptimize(made.clearable);
  }
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ClearableBoard)
    ->Args({8, 8, 3})
    ->Args({10, 10, 3})
    ->Args({10, 15, 3})
    ->Args({10, 15, 4})
    ->Args({10, 15, 5})
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);

// The whole hint search on a fresh large board of five colours, where it is most expensive.
void BM_ClassicHintLargeBoard(benchmark::State& state) {
  const ClassicBoard board = ClassicBoardGenerator(10, 15, 5).Random(3).board;
  for (auto _ : state) {
    ClassicHint hint(board, ClassicGoal::HighestScore, 0);
    hint.Solve();
    benchmark::DoNotOptimize(hint.BestResult());
  }
}
BENCHMARK(BM_ClassicHintLargeBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tundrel
