/*
 * Checks how the best results of classic games are chosen, kept and read back. The first test
 * records a run of results under two goals and asks for the best after them; the second saves to a
 * temporary folder, loads again, and then feeds in damaged files one at a time.
 */
#include "profile/classic_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine_base/temp_dir.h"

namespace Tundrel {
namespace {

TEST(ClassicRecordsTest, KeepsTheBestOfEachSizeColoursAndGoalApart) {
  ClassicRecords records;
  const auto score = ClassicChoice::For(ClassicSize::Large, 3, ClassicGoal::HighestScore);
  const auto clear = ClassicChoice::For(ClassicSize::Large, 3, ClassicGoal::ClearBoard);
  EXPECT_FALSE(records.BestFor(score));
  EXPECT_TRUE(records.Record(score, {900, 12}));
  EXPECT_FALSE(records.Record(score, {800, 0}))
      << "a lower score loses at Highest score, cleared or not";
  EXPECT_TRUE(records.Record(score, {1200, 30}));
  // The 3 counts finished games, so it includes the 800 that did not become the best.
  EXPECT_EQ(records.BestFor(score), (ClassicRecords::Best{{1200, 30}, 3}));

  EXPECT_TRUE(records.Record(clear, {3000, 4}));
  EXPECT_FALSE(records.Record(clear, {9000, 5})) << "more cats left lose at Clear the board";
  EXPECT_TRUE(records.Record(clear, {3100, 4})) << "between equals the higher score wins";
  // Fewer tiles left outweighs any score under this goal: 100 points with none left beats 3,100
  // with four left.
  EXPECT_TRUE(records.Record(clear, {100, 0}));
  EXPECT_EQ(records.BestFor(clear), (ClassicRecords::Best{{100, 0}, 4}));
  EXPECT_FALSE(records.BestFor(ClassicChoice::For(ClassicSize::Large, 4, ClassicGoal::ClearBoard)));
  // The clearable switch is no part of what is compared.
  EXPECT_TRUE(
      records.BestFor(ClassicChoice{ClassicSize::Large, 3, ClassicGoal::ClearBoard, false}));
}

TEST(ClassicRecordsTest, SurviveTheirFileAndAreKeptAsideWhenItIsDamaged) {
  TempDir dir;
  ClassicRecords records;
  records.Record(ClassicChoice::For(ClassicSize::Small, 5, ClassicGoal::HighestScore), {640, 3});
  // The last choice has a different goal from the recorded game, so the two must be stored
  // separately to survive the round trip.
  records.SetLastChoice(ClassicChoice::For(ClassicSize::Small, 5, ClassicGoal::ClearBoard));
  ASSERT_TRUE(records.Save(dir.Path()));
  EXPECT_EQ(ClassicRecords::Load(dir.Path()), records);
  // A folder that does not exist loads as empty records rather than as an error.
  EXPECT_EQ(ClassicRecords::Load(dir / "nothing-here"), ClassicRecords{});

  // In turn: an unknown size, a negative score, nine colours, a missing last choice, a repeated
  // key and text cut short. The JSON library by default accepts a repeated key and keeps one
  // value, so that case needs a check of its own.
  const std::vector<std::string> damaged = {
      "{\"version\":1,\"best\":{\"huge-5-score\":{\"score\":1,\"tilesLeft\":0,\"finished\":1}}}",
      "{\"version\":1,\"best\":{\"small-5-score\":{\"score\":-1,\"tilesLeft\":0,\"finished\":1}}}",
      "{\"version\":1,\"best\":{},\"lastChoice\":{\"size\":\"small\",\"colours\":9,\"goal\":"
      "\"clear\",\"clearable\":true}}",
      "{\"version\":1}",
      "{\"version\":1,\"best\":{},\"best\":{}}",
      "[1,2",
  };
  for (const std::string& text : damaged) {
    std::ofstream(dir / ClassicRecords::kFileName) << text;
    EXPECT_EQ(ClassicRecords::Load(dir.Path()), ClassicRecords{}) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / ClassicRecords::kFileName)) << text;
    EXPECT_EQ(Engine::Files::ReadAll(dir / "ClassicRecords.data.corrupt"), text)
        << "kept aside whole";
    // Removed so that the next round cannot pass by reading the copy left by this one.
    std::filesystem::remove(dir / "ClassicRecords.data.corrupt");
  }
}

}  // namespace
}  // namespace Tundrel
