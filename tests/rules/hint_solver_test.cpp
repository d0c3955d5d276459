/*
 * Checks the hint search against the rules of the real match. One test plays random games on the
 * hub's board and on the solver's own board side by side, since a hint is only worth something if
 * both score and settle alike. The others run the solver on dealt or hand-written boards, stepwise
 * or to the end, and ask tapExecutor whether the suggested cells form a whole group that a tap
 * would pop.
 */
#include "rules/hint_solver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/random.h"
#include "rules/game_utils.h"
#include "rules/solver_board.h"
#include "rules/tap_rules.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

// Puts cells in column, then row order, so that two groups can be compared whatever order their
// cells were found in.
std::vector<TilePos> Sorted(std::vector<TilePos> cells) {
  std::sort(cells.begin(), cells.end(), [](TilePos a, TilePos b) { return a.col != b.col ? a.col < b.col : a.row < b.row; });
  return cells;
}

class HintSolverTest : public Testing::RulesTest {
 protected:
  // Whether the cells are exactly one group of the hub's board that a tap would pop.
  ::testing::AssertionResult IsLegalGroup(const std::vector<TilePos>& cells) {
    // This must come first: it also keeps front() below from being called on an empty list.
    if (cells.size() < 2) return ::testing::AssertionFailure() << cells.size() << " cells are no group";
    const auto group = tapExecutor.GetSelectingTiles(cells.front().col, cells.front().row);
    if (!group) return ::testing::AssertionFailure() << "no group at the first cell";
    std::vector<TilePos> expected;
    for (const TilePtr& tile : *group) expected.push_back(tile->pos);
    // A part of a group fails as well, because a tap takes the whole group and would score
    // differently from what the solver counted.
    if (Sorted(expected) != Sorted(cells)) return ::testing::AssertionFailure() << "not the whole group";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(HintSolverTest, SolverBoardPlaysLikeTheMatchRules) {
  // Random plays through the hub and on the solver's board stay the same, pop for pop.
  user->isSingleTap = true;
  // Each seed gives a fixed deal and fixed picks, so a failure can be replayed from the seed in
  // its message.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Engine::Random::Seed(seed);
    GameUtils::RandomTiles(Data());
    SolverBoard board = SolverBoard::FromData(Data());
    for (;;) {
      SolverGroupList groups;
      board.FindGroups(groups);
      ASSERT_EQ(groups.count > 0, board.HasGroup());
      if (groups.count == 0) break;
      // The upper bound of Range is exclusive, so the count itself is a valid argument and every
      // group can be picked.
      const SolverGroup group = groups.items[static_cast<std::size_t>(Engine::Random::Range(0, groups.count))];
      const TilePos pos = SolverBoard::CellPos(group.cell);
      ASSERT_TRUE(tapExecutor.GetSelectingTiles(pos.col, pos.row));
      EXPECT_EQ(tapExecutor.GetSelectingTiles(pos.col, pos.row)->size(), group.size);
      const int before = Data().score;
      // The solver's board pops first, because its result tells whether the hub may be given the
      // same tap. After the last possible pop the two boards could no longer be compared.
      const int points = board.Pop(group.cell);
      if (!board.HasGroup()) break;  // the hub would end the stage and deal a new board here
      ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(pos)).isValid);
      ASSERT_EQ(Data().score - before, points) << "seed " << seed;
      for (int col = 0; col < SolverBoard::kWidth; ++col) {
        for (int row = 0; row < SolverBoard::kHeight; ++row) {
          const TilePtr& tile = Data().tiles[col][row];
          // The whole board is compared after each pop, empty cells included, so a difference in
          // how tiles fall or columns close up shows at the pop that caused it.
          ASSERT_EQ(board.ColourAt(col, row), tile ? tile->typeId : SolverBoard::kEmpty)
              << "seed " << seed << " cell (" << col << ", " << row << ")";
        }
      }
    }
  }
}

TEST_F(HintSolverTest, TheHintIsALegalGroupAtEveryBudget) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    Engine::Random::Seed(seed);
    GameUtils::RandomTiles(Data());
    HintSolver solver(Data(), 0, 1000);
    // A caller may ask for a hint before the first step, so the solver must have a legal group
    // from construction on.
    EXPECT_TRUE(IsLegalGroup(solver.BestGroup())) << "seed " << seed << " before any work";
    for (const int budget : {1, 7, 40}) {
      // Work counts up over all steps, so the budget is checked against the difference: after
      // budgets of 1, 7 and 40 the total may be up to 48.
      const int done = solver.Work();
      solver.Step(budget);
      EXPECT_LE(solver.Work() - done, budget);
      EXPECT_TRUE(IsLegalGroup(solver.BestGroup())) << "seed " << seed << " after " << solver.Work() << " units";
    }
    solver.Solve();
    EXPECT_TRUE(solver.Done());
    EXPECT_TRUE(IsLegalGroup(solver.BestGroup())) << "seed " << seed << " when done";
  }
}

TEST_F(HintSolverTest, ABoardWithoutAGroupHasNoHint) {
  // The colours alternate in both directions, so no tile has a neighbour of its own colour. The
  // solver is done at once and reports the start score of 300 as the final one.
  Testing::SetBoard(Data(), {"0101",
                             "1010"});
  HintSolver solver(Data(), 300, 1000);
  EXPECT_TRUE(solver.Done());
  EXPECT_TRUE(solver.BestGroup().empty());
  EXPECT_EQ(solver.BestFinalScore(), 300);
  EXPECT_FALSE(solver.ReachesTarget());
}

TEST_F(HintSolverTest, PrefersTheSmallPopThatJoinsTwoBigGroups) {
  // Popping a five of 0s first scores 2315 with the bonus; the 2s (or the 1s) first let column 1
  // empty, the two fives of 0s meet as one ten and the stage ends on 2565.
  Testing::SetBoard(Data(), {"010",
                             "010",
                             "020",
                             "020",
                             "020"});
  // The target lies between the two outcomes, so only the better order reaches it: 45 for the
  // three 2s, 20 for the two 1s, 500 for the ten 0s and 2000 for the empty board make 2565.
  HintSolver solver(Data(), 0, 2500);
  solver.Solve();
  const std::vector<TilePos> hint = solver.BestGroup();
  ASSERT_TRUE(IsLegalGroup(hint));
  EXPECT_EQ(hint.front().col, 1) << "not a group of 0s";
  EXPECT_EQ(solver.BestFinalScore(), 2565);
  EXPECT_TRUE(solver.ReachesTarget());
}

TEST_F(HintSolverTest, SteppingAndSolvingAtOnceAgree) {
  Engine::Random::Seed(5);
  GameUtils::RandomTiles(Data());
  HintSolver atOnce(Data(), 0, 1000);
  atOnce.Solve();
  HintSolver stepped(Data(), 0, 1000);
  // Step returns true once the search is over. The small budget interrupts the search often, and
  // the equal work below shows that no interruption repeats or skips a unit.
  while (!stepped.Step(3)) {
  }
  EXPECT_EQ(Sorted(stepped.BestGroup()), Sorted(atOnce.BestGroup()));
  EXPECT_EQ(stepped.BestFinalScore(), atOnce.BestFinalScore());
  EXPECT_EQ(stepped.Work(), atOnce.Work());
}

}  // namespace
}  // namespace Tundrel
