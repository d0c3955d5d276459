/*
 * Checks the board bounds, the score of a group and its share per tile, the clock text and the
 * dealing of a random board. The first three tests run over tables of inputs and expected results.
 * The last deals over a board that already holds a tile and counts what it finds.
 */
#include "rules/game_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "rules_fixture.h"

namespace Tundrel {
namespace {

TEST(GameUtils, IsValidIndexAcceptsExactlyTheBoard) {
  struct Case {
    int c, r;
    bool valid;
  };
  for (const Case& c : {Case{-1, 0, false}, Case{10, 0, false}, Case{0, 10, false}, Case{0, -1, false},
                        Case{9, 9, true}, Case{0, 0, true}}) {
    EXPECT_EQ(GameUtils::IsValidIndex(c.c, c.r), c.valid) << c.c << ", " << c.r;
  }
}

TEST(GameUtils, GroupScoresAndShares) {
  struct Case {
    int tiles, score, share;
  };
  // The score is 5 times the square of the count and the share 5 times the count: 3 tiles give 45,
  // 15 each. A count of 0 must give a share of 0, not a division by zero.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 20, 10}, Case{3, 45, 15}, Case{10, 500, 50}, Case{20, 2000, 100}}) {
    EXPECT_EQ(GameUtils::CalculateScore(c.tiles), c.score) << c.tiles;
    EXPECT_EQ(GameUtils::ScorePerTile(c.tiles), c.share) << c.tiles;
    EXPECT_EQ(GameUtils::ScorePerTile(c.tiles) * c.tiles, GameUtils::CalculateScore(c.tiles));
  }
}

TEST(GameUtils, TimeToStringWritesAClock) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // The hours appear from 3600 seconds on and do not wrap at 24; a negative time reads as zero.
  for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{307, "05:07"}, Case{3599, "59:59"},
                        Case{3600, "01:00:00"}, Case{3609, "01:00:09"}, Case{3661, "01:01:01"},
                        Case{100 * 3600, "100:00:00"}, Case{-5, "00:00"}}) {
    EXPECT_EQ(GameUtils::TimeToString(c.seconds), c.text) << c.seconds;
  }
}

TEST(GameUtils, RandomTilesFillsABalancedConsistentBoard) {
  MainGameData data;
  Testing::SetBoard(data, {"0"});
  // Holding the old tile keeps its address from being reused, so a new tile cannot equal it by
  // chance.
  const TilePtr old = data.tiles[0][0];
  GameUtils::RandomTiles(data);

  std::array<int, 5> perColour{};
  std::set<int> ids;
  for (const auto& column : data.tiles) {
    for (const TilePtr& tile : column) {
      ASSERT_NE(tile, nullptr);
      ASSERT_NE(tile, old);
      ASSERT_GE(tile->typeId, 0);
      ASSERT_LT(tile->typeId, 5);
      ++perColour[static_cast<std::size_t>(tile->typeId)];
      // Each colour owns a block of 20 ids: id 47 has colour 2.
      EXPECT_EQ(tile->id / 20, tile->typeId);
      ids.insert(tile->id);
    }
  }
  EXPECT_EQ(perColour, (std::array<int, 5>{20, 20, 20, 20, 20}));
  // With 0 as the lowest and 99 as the highest, 100 distinct ids leave no gap.
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 99);
  EXPECT_TRUE(Testing::BoardIsConsistent(data));
}

}  // namespace
}  // namespace Tundrel
