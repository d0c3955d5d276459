/*
 * Checks the Classic board's popping rules and the generator that fills such boards. Small boards
 * written as text pin down scoring, falling and column closing, and random boards are then played
 * side by side with the hint solver's board to show that both follow the same rules. Boards
 * generated as clearable are proved so by replaying the pops that came with them. Seeds are fixed
 * throughout, so a failing board can be built again from the seed.
 */
#include "rules/classic_board.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board_setup.h"
#include "rules/classic_board_generator.h"
#include "rules/game_utils.h"
#include "rules/solver_board.h"

#include "classic_board_rows.h"

namespace Tundrel {
namespace {

// Follows one board to the end. Popping the three 0s drops column 0 to 1, 2 and column 1 to a
// single 1; popping the two 1s then empties column 1, so the last 2 slides left beside the other.
TEST(ClassicBoardTest, PopsFallsAndClosesColumnsOnATallBoard) {
  ClassicBoard board = Testing::ClassicBoardFromRows(3, {"2..",
                                                         "1..",
                                                         "00.",
                                                         "012"});
  EXPECT_EQ(board.Pop(2, 0), 0) << "a lone cell is no group";
  EXPECT_EQ(board.Pop(0, 0), GameUtils::CalculateScore(3));
  EXPECT_EQ(board, Testing::ClassicBoardFromRows(3, {"...",
                                                     "...",
                                                     "2..",
                                                     "112"}));
  EXPECT_EQ(board.Pop(1, 0), GameUtils::CalculateScore(2));
  EXPECT_EQ(board, Testing::ClassicBoardFromRows(3, {"...", "...", "...", "22."}))
      << "the emptied column closes to the left";
  EXPECT_TRUE(board.HasGroup());
  // Two tiles are worth 20 points. The pop after it hits an empty board, which must score 0 and
  // not fail.
  EXPECT_EQ(board.Pop(0, 0), 20);
  EXPECT_TRUE(board.IsEmpty());
  EXPECT_EQ(board.Pop(0, 0), 0);
}

// On the stage game's board size it plays exactly as the hint solver's board, which follows the
// match rules: random boards popped at random cells end the same.
TEST(ClassicBoardTest, PlaysAsTheStageBoardDoes) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const auto made = ClassicBoardGenerator(10, 10, 5).Random(seed);
    ClassicBoard board = made.board;
    SolverBoard solver;
    {
      // The match data lives only in this block, so the solver's board has to stand on its own
      // afterwards. Rows are collected from the top down because SetBoard takes the last string as
      // row 0.
      MainGameData data;
      std::vector<std::string> rows;
      for (int row = 9; row >= 0; --row) {
        std::string text;
        for (int col = 0; col < 10; ++col)
          text += static_cast<char>('0' + board.ColourAt(col, row));
        rows.push_back(text);
      }
      Testing::SetBoard(data, rows);
      solver = SolverBoard::FromData(data);
    }
    // The standard fixes this engine's output for a given seed, so the same cells are chosen on
    // every platform.
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (int k = 0; k < 60; ++k) {
      const int col = static_cast<int>(rng() % 10);
      const int row = static_cast<int>(rng() % 10);
      // Many of the random cells are empty or have no equal neighbour; both boards must then agree
      // on 0, just as they agree on the points of a real group.
      ASSERT_EQ(board.Pop(col, row), solver.Pop(SolverBoard::CellIndex(col, row)))
          << "seed " << seed;
    }
    for (int col = 0; col < 10; ++col) {
      for (int row = 0; row < 10; ++row)
        ASSERT_EQ(board.ColourAt(col, row), solver.ColourAt(col, row));
    }
  }
}

// Each call breaks a single limit and keeps the other values at ones used elsewhere: too narrow,
// too tall, too few colours and too many.
TEST(ClassicBoardTest, RefusesSizesAndColourCountsItCannotHold) {
  EXPECT_THROW(ClassicBoard(1, 10), std::invalid_argument);
  EXPECT_THROW(ClassicBoard(10, 17), std::invalid_argument);
  EXPECT_THROW(ClassicBoardGenerator(10, 10, 1), std::invalid_argument);
  EXPECT_THROW(ClassicBoardGenerator(10, 10, 6), std::invalid_argument);
}

struct Shape {
  int width;
  int height;
  int colours;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Shape; without it a failure would print the raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.width << " x " << shape.height << ", " << shape.colours << " colours";
}

class ClearableBoardTest : public ::testing::TestWithParam<Shape> {};

// Every board built to be cleared is full, holds only the chosen colours and is emptied by the
// pops it came with, each of them a real group.
TEST_P(ClearableBoardTest, IsClearedByItsOwnPops) {
  const Shape shape = GetParam();
  const ClassicBoardGenerator generator(shape.width, shape.height, shape.colours);
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    const GeneratedBoard made = generator.Clearable(seed);
    ASSERT_TRUE(made.clearable) << "seed " << seed;
    ClassicBoard board = made.board;
    // A count equal to the whole area means that no cell is empty, so the colour check below looks
    // at real tiles only.
    ASSERT_EQ(board.TileCount(), shape.width * shape.height);
    for (int col = 0; col < shape.width; ++col) {
      for (int row = 0; row < shape.height; ++row) {
        ASSERT_LT(board.ColourAt(col, row), shape.colours);
      }
    }
    // The pops must be replayed in the order given, since each names a cell of the board as the
    // earlier pops left it.
    for (const TilePos& pop : made.solution)
      ASSERT_GT(board.Pop(pop.col, pop.row), 0) << "seed " << seed;
    EXPECT_TRUE(board.IsEmpty()) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(SizesAndColours, ClearableBoardTest,
                         ::testing::Values(Shape{8, 8, 3}, Shape{8, 8, 4}, Shape{8, 8, 5},
                                           Shape{10, 10, 3}, Shape{10, 10, 4}, Shape{10, 10, 5},
                                           Shape{10, 15, 3}, Shape{10, 15, 4}, Shape{10, 15, 5}),
                         [](const auto& info) {
                           // Test names cannot hold spaces or commas, so the PrintTo text would
                           // not do here; Shape{10, 15, 4} becomes "10x15_4colours".
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_" +
                                  std::to_string(info.param.colours) + "colours";
                         });

TEST(ClassicBoardGeneratorTest, TheSameSeedGivesTheSameBoardAndOthersDiffer) {
  const ClassicBoardGenerator generator(10, 15, 4);
  // One generator object is asked repeatedly, so this also shows that earlier calls do not
  // influence later ones.
  EXPECT_EQ(generator.Clearable(7).board, generator.Clearable(7).board);
  EXPECT_EQ(generator.Clearable(7).solution, generator.Clearable(7).solution);
  EXPECT_FALSE(generator.Clearable(7).board == generator.Clearable(8).board);
  const GeneratedBoard random = generator.Random(7);
  // A random board makes no promise of being clearable and so comes without pops, but it is just
  // as full: 10 * 15 = 150 tiles.
  EXPECT_FALSE(random.clearable);
  EXPECT_TRUE(random.solution.empty());
  EXPECT_EQ(random.board.TileCount(), 150);
}

}  // namespace
}  // namespace Tundrel
