#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/base/random.h"
#include "rules/game_utils.h"
#include "rules/main_game_data.h"

namespace Tundrel {
namespace {

// The text of the match file for a full board, as the end-turn save makes it after every turn:
// argument 0 builds the JSON tree and dumps it, 1 writes the same bytes directly.
void MatchFileTextOfAFullBoard(benchmark::State& state) {
  Engine::Random::Seed(11);
  MainGameData data;
  GameUtils::RandomTiles(data);
  data.sprIndice = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}};
  const bool direct = state.range(0) == 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(direct ? data.ToCompactJsonText() : data.ToJson().dump());
  }
}
BENCHMARK(MatchFileTextOfAFullBoard)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace Tundrel
