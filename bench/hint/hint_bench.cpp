#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "rules/game_utils.h"
#include "rules/hint_solver.h"
#include "rules/main_game_data.h"

namespace Tundrel {
namespace {

SolverBoard FullBoard(std::uint64_t seed) {
  Engine::Random::Seed(seed);
  MainGameData data;
  GameUtils::RandomTiles(data);
  return SolverBoard::FromData(data);
}

// The whole search for a fresh, full board: what a hint costs at the start of a stage, where it
// is most expensive.
void BM_HintFullBoard(benchmark::State& state) {
  const SolverBoard board = FullBoard(static_cast<std::uint64_t>(state.range(0)));
  int work = 0;
  for (auto _ : state) {
    HintSolver solver(board, 0, 1000, HintSolver::Options{});
    solver.Solve();
    work = solver.Work();
    benchmark::DoNotOptimize(solver.BestFinalScore());
  }
  state.counters["units"] = work;
}
BENCHMARK(BM_HintFullBoard)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One frame's share of the search on a full board: a step of N units (the game screen takes 12).
void BM_HintStep(benchmark::State& state) {
  const SolverBoard board = FullBoard(1);
  const int units = static_cast<int>(state.range(0));
  HintSolver solver(board, 0, 1000, HintSolver::Options{});
  for (auto _ : state) {
    if (solver.Step(units)) {
      state.PauseTiming();
      solver = HintSolver(board, 0, 1000, HintSolver::Options{});
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HintStep)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tundrel
