#include "rules/classic_hint.h"

#include <gtest/gtest.h>

#include "classic_board_rows.h"
#include "rules/classic_board_generator.h"
#include "rules/stage_rules.h"

namespace Tundrel {
namespace {

TEST(ClassicHintTest, SeesThatPoppingTheMiddleJoinsTheSides) {
  // Three pairs: the 1s first joins the 0s into one group of four and clears the board.
  const ClassicBoard board = Testing::ClassicBoardFromRows(3, {"010", "010"});
  ClassicHint hint(board, ClassicGoal::HighestScore, 50);
  EXPECT_EQ(hint.BestGroup(), (std::vector<TilePos>{{0, 0}, {0, 1}}))
      << "the largest group before any work";
  hint.Solve();
  EXPECT_EQ(hint.BestGroup(), (std::vector<TilePos>{{1, 0}, {1, 1}}));
  EXPECT_EQ(hint.BestResult(),
            (ClassicResult{50 + 20 + 80 + CalculateBonusScoreCommandExecutor::BonusFor(0), 0}));
}

TEST(ClassicHintTest, ABoardWithoutAGroupHasNoHint) {
  ClassicHint hint(Testing::ClassicBoardFromRows(2, {"01", "10"}), ClassicGoal::ClearBoard, 0);
  EXPECT_TRUE(hint.Done());
  EXPECT_TRUE(hint.BestGroup().empty());
  EXPECT_EQ(hint.BestResult(), (ClassicResult{0, 4}));
}

// On every size, step by step, the hint stays a real group of the board it was given.
TEST(ClassicHintTest, IsALegalGroupAtEveryStepOnEverySize) {
  for (const auto& [width, height] : {std::pair{8, 8}, std::pair{10, 10}, std::pair{10, 15}}) {
    const ClassicBoard board = ClassicBoardGenerator(width, height, 3).Clearable(9).board;
    ClassicHint hint(board, ClassicGoal::ClearBoard, 0);
    int steps = 0;
    do {
      const std::vector<TilePos> cells = hint.BestGroup();
      ASSERT_GE(cells.size(), 2u);
      EXPECT_EQ(board.GroupCells(cells[0].col, cells[0].row).size(), cells.size());
      ++steps;
    } while (!hint.Step(2));
    EXPECT_GT(steps, 1) << "a budget of two groups leaves work for later steps";
    EXPECT_LE(hint.BestResult().tilesLeft, width * height - 2);
  }
}

}  // namespace
}  // namespace Tundrel
