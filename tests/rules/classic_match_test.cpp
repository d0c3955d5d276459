/*
 * Plays whole Classic matches and checks how the player's choice, the board, the score and the
 * saved file fit together. A choice and a seed make the board, pops advance score and turn until
 * no move is left, and the goal decides whether a bonus is added at the end. Because the generator
 * gives the same board for the same seed, tests can ask it for the winning pops of a match's
 * board. The last tests write a match to its file, resume it, and feed the loader damaged files.
 */
#include "rules/classic_match.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine_base/temp_dir.h"
#include "rules/classic_board_generator.h"
#include "rules/game_utils.h"
#include "rules/stage_rules.h"

namespace Tundrel {
namespace {

// Pops the largest group until none is left; the points its groups scored, bonus apart.
int PlayLargestFirst(ClassicMatch& match) {
  // Counts only the points of the groups, so the caller can tell them apart from the bonus in the
  // match's score.
  int points = 0;
  while (!match.Ended()) {
    TilePos best;
    std::size_t bestSize = 0;
    for (int col = 0; col < match.Board().Width(); ++col) {
      for (int row = 0; row < match.Board().Height(); ++row) {
        const std::size_t size = match.Board().GroupCells(col, row).size();
        // Strictly greater, so among groups of equal size the first one met wins, scanning columns
        // from the left and each from row 0 up. That keeps the play the same on every run.
        if (size > bestSize) {
          bestSize = size;
          best = {col, row};
        }
      }
    }
    // The number of tiles reported must equal the group size just measured on the board, which
    // ties Pop to GroupCells.
    const auto outcome = match.Pop(best.col, best.row);
    EXPECT_EQ(outcome.tiles, static_cast<int>(bestSize));
    points += outcome.points;
  }
  return points;
}

TEST(ClassicMatchTest, TheChoiceMakesTheBoard) {
  struct Case {
    ClassicSize size;
    int colours;
    ClassicGoal goal;
    int width;
    int height;
  };
  // Covers the three sizes, the three colour counts and both goals, without trying every
  // combination.
  for (const Case& c : {Case{ClassicSize::Small, 3, ClassicGoal::HighestScore, 8, 8},
                        Case{ClassicSize::Normal, 4, ClassicGoal::ClearBoard, 10, 10},
                        Case{ClassicSize::Large, 5, ClassicGoal::ClearBoard, 10, 15},
                        Case{ClassicSize::Large, 3, ClassicGoal::HighestScore, 10, 15}}) {
    const ClassicChoice choice = ClassicChoice::For(c.size, c.colours, c.goal);
    const ClassicMatch match(choice, 11);
    EXPECT_EQ(match.Choice(), choice);
    EXPECT_EQ(match.Board().Width(), c.width);
    EXPECT_EQ(match.Board().Height(), c.height);
    EXPECT_EQ(match.Board().TileCount(), c.width * c.height);
    // One slot per possible colour, 0 to 4. A new board is full, so each cell gives a valid index,
    // and the count below must match the chosen number exactly, not merely stay within it.
    std::vector<bool> seen(5, false);
    for (int col = 0; col < c.width; ++col) {
      for (int row = 0; row < c.height; ++row)
        seen[static_cast<std::size_t>(match.Board().ColourAt(col, row))] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), c.colours) << choice.RecordKey();
    EXPECT_EQ(match.Clearable(), c.goal == ClassicGoal::ClearBoard)
        << "clearable by default only to clear";
  }
  // The last member asks for a clearable board directly, which overrides the default that ties it
  // to the goal.
  EXPECT_TRUE(ClassicMatch(ClassicChoice{ClassicSize::Small, 4, ClassicGoal::HighestScore, true}, 3)
                  .Clearable());
  EXPECT_THROW(
      ClassicMatch(ClassicChoice{ClassicSize::Small, 2, ClassicGoal::HighestScore, false}, 3),
      std::invalid_argument);
}

TEST(ClassicMatchTest, HighestScoreEndsWithTheStageGamesBonus) {
  ClassicMatch match(ClassicChoice::For(ClassicSize::Normal, 3, ClassicGoal::HighestScore), 5);
  // A cell off the board is a harmless request that pops nothing.
  EXPECT_EQ(match.Pop(-1, 0).tiles, 0);
  const int points = PlayLargestFirst(match);
  EXPECT_TRUE(match.Ended());
  const int left = match.Board().TileCount();
  // The bonus depends on the tiles left over and enters the score once, on top of the group points
  // added up during play.
  EXPECT_EQ(match.Score(), points + CalculateBonusScoreCommandExecutor::BonusFor(left));
  EXPECT_EQ(match.Result(), (ClassicResult{match.Score(), left}));
  // Nothing more pops once it ended.
  const int turns = match.Turn();
  EXPECT_EQ(match.Pop(0, 0).tiles, 0);
  EXPECT_EQ(match.Turn(), turns);
}

TEST(ClassicMatchTest, ClearTheBoardIsWonByTheGeneratorsPops) {
  const ClassicChoice choice = ClassicChoice::For(ClassicSize::Large, 4, ClassicGoal::ClearBoard);
  ClassicMatch match(choice, 21);
  // Built with the match's own size, colours and seed, so its pops fit the match's board. The
  // comparison after it guards that: on another board the pops would mean nothing.
  const GeneratedBoard made = ClassicBoardGenerator(10, 15, 4).Clearable(21);
  ASSERT_EQ(match.Board(), made.board);
  int points = 0;
  for (const TilePos& pop : made.solution) {
    const auto outcome = match.Pop(pop.col, pop.row);
    ASSERT_GE(outcome.tiles, 2);
    EXPECT_EQ(outcome.bonus, 0) << "no bonus when clearing is the goal";
    points += outcome.points;
  }
  EXPECT_TRUE(match.Ended());
  EXPECT_TRUE(match.Result().Cleared());
  EXPECT_EQ(match.Score(), points);
  // Every pop that removes a group counts as exactly one turn.
  EXPECT_EQ(match.Turn(), static_cast<int>(made.solution.size()));
}

TEST(ClassicMatchTest, ItsFileResumesTheMatchExactly) {
  TempDir dir;
  ClassicMatch match(ClassicChoice::For(ClassicSize::Large, 5, ClassicGoal::ClearBoard), 8);
  const GeneratedBoard made = ClassicBoardGenerator(10, 15, 5).Clearable(8);
  // Uses the first five pops of the generator's solution, since these are sure to hit real groups;
  // the turn count of 5 below rests on that.
  for (std::size_t k = 0; k < 5; ++k) match.Pop(made.solution[k].col, made.solution[k].row);
  ASSERT_TRUE(match.Save(dir.Path()));
  const std::optional<ClassicMatch> back = ClassicMatch::Load(dir.Path());
  ASSERT_TRUE(back);
  // Comparing the JSON covers everything the file stores, while the board and turn checks show
  // that the restored match reports them too.
  EXPECT_EQ(back->ToJson(), match.ToJson());
  EXPECT_EQ(back->Board(), match.Board());
  EXPECT_EQ(back->Turn(), 5);
  EXPECT_TRUE(ClassicMatch::RemoveFile(dir.Path()));
  EXPECT_FALSE(ClassicMatch::Load(dir.Path()));
}

TEST(ClassicMatchTest, AnImpossibleFileIsKeptAsideWhole) {
  TempDir dir;
  const ClassicMatch match(ClassicChoice::For(ClassicSize::Small, 3, ClassicGoal::HighestScore), 2);
  // Works on a fresh copy of the match's JSON each time, so every text has one fault and is
  // otherwise valid.
  auto damage = [&](auto change) {
    nlohmann::json json = match.ToJson();
    change(json);
    return json.dump();
  };
  // On an 8 by 8 board with colours 0 to 2, the faults are: a missing row, a row of 7 cells, a
  // colour 3, a hole in an unplayed board, a negative score, an end claimed at the start, an
  // unknown size and a missing turn. The last two are a repeated key and text that is no JSON.
  const std::vector<std::string> damaged = {
      damage([](nlohmann::json& j) { j["board"].erase(0); }),
      damage([](nlohmann::json& j) { j["board"][0] = "0120120"; }),
      damage([](nlohmann::json& j) { j["board"][0] = "01201203"; }),
      damage([](nlohmann::json& j) { j["board"][7] = "0.201201"; }),
      damage([](nlohmann::json& j) { j["score"] = -5; }),
      damage([](nlohmann::json& j) { j["ended"] = true; }),
      damage([](nlohmann::json& j) { j["choice"]["size"] = "huge"; }),
      damage([](nlohmann::json& j) { j.erase("turn"); }),
      "{\"score\":1,\"score\":2}",
      "not json",
  };
  for (const std::string& text : damaged) {
    // The stream is a temporary that closes at the end of the statement, so the text is fully
    // written before Load opens the file.
    std::ofstream(dir / ClassicMatch::kFileName) << text;
    EXPECT_FALSE(ClassicMatch::Load(dir.Path())) << text;
    EXPECT_EQ(Engine::Files::ReadAll(dir / "ClassicGame.data.corrupt"), text) << "kept aside whole";
    // Clears the copy, so the next round cannot pass by reading the one left from this round.
    std::filesystem::remove(dir / "ClassicGame.data.corrupt");
  }
}

}  // namespace
}  // namespace Tundrel
