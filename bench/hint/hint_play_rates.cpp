// Plays the same seeded full boards twice, once always popping the hinted group and once popping
// a random group, and prints how often each ends the stage with at least a given number of
// points (the points a stage of the shipped level configuration asks for: 1000 for the first
// stage, growing by about 100 a stage to 2100 and more later).
//   hint_play_rates [BOARDS]      (default 200)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/base/random.h"
#include "rules/game_utils.h"
#include "rules/hint_solver.h"
#include "rules/main_game_data.h"
#include "rules/solver_board.h"
#include "rules/stage_rules.h"

namespace {

using Tundrel::HintSolver;
using Tundrel::SolverBoard;
using Tundrel::SolverGroupList;

// The points of one stage played to its end, bonus included, choosing each pop with `choose`.
template <class Choose>
int PlayStage(SolverBoard board, Choose choose) {
  int score = 0;
  while (board.HasGroup()) score += board.Pop(choose(board, score));
  return score + Tundrel::CalculateBonusScoreCommandExecutor::BonusFor(board.TileCount());
}

}  // namespace

int main(int argc, char** argv) {
  const int boards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::vector<int> needs = {1000, 1300, 1600, 1900, 2100, 2500};
  std::vector<int> hinted(needs.size()), random(needs.size());
  long long hintedTotal = 0, randomTotal = 0;
  std::mt19937 chooser(12345);
  for (int b = 0; b < boards; ++b) {
    Engine::Random::Seed(static_cast<std::uint64_t>(1000 + b));
    Tundrel::MainGameData data;
    Tundrel::GameUtils::RandomTiles(data);
    const SolverBoard board = SolverBoard::FromData(data);
    // The hint only knows the first stage's target; it plays for the most points either way.
    const int withHints = PlayStage(board, [](const SolverBoard& now, int score) {
      HintSolver solver(now, score, 1000, HintSolver::Options{});
      solver.Solve();
      const Tundrel::TilePos cell = solver.BestGroup().front();
      return SolverBoard::CellIndex(cell.col, cell.row);
    });
    const int atRandom = PlayStage(board, [&chooser](const SolverBoard& now, int) {
      SolverGroupList groups;
      now.FindGroups(groups);
      return static_cast<int>(groups.items[chooser() % static_cast<unsigned>(groups.count)].cell);
    });
    hintedTotal += withHints;
    randomTotal += atRandom;
    for (std::size_t k = 0; k < needs.size(); ++k) {
      hinted[k] += withHints >= needs[k];
      random[k] += atRandom >= needs[k];
    }
  }
  std::printf("%d seeded full boards, one stage each\n", boards);
  std::printf("mean stage points: hinted %.0f, random %.0f\n", static_cast<double>(hintedTotal) / boards,
              static_cast<double>(randomTotal) / boards);
  std::printf("%8s %10s %10s\n", "target", "hinted", "random");
  for (std::size_t k = 0; k < needs.size(); ++k) {
    std::printf("%8d %9.1f%% %9.1f%%\n", needs[k], 100.0 * hinted[k] / boards, 100.0 * random[k] / boards);
  }
  return 0;
}
