/*
 * Checks what a tap does: finding the group, highlighting or popping it, scoring it, and moving
 * the tiles that stay. In single tap mode a tap on a group pops it at once; otherwise the first
 * tap highlights and a second tap into the same group pops. The tests compare the logged events,
 * the highlight kept in the game data and its version, which rises with a pop but not with a
 * highlight. Pops that check the final board leave a pair behind, because a board without pairs
 * ends the stage and is replaced.
 */
#include "rules/tap_rules.h"

#include <gtest/gtest.h>

#include "rules/events.h"
#include "rules/powerup_rules.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

// Keeps the order of the list, so comparisons also check the order in which tiles were visited.
std::vector<TilePos> Cells(const TileList& tiles) {
  std::vector<TilePos> cells;
  for (const TilePtr& tile : tiles) cells.push_back(tile->pos);
  return cells;
}

// Single tap is not switched on here, so a test that needs it sets it before its first tap.
class TapTest : public Testing::RulesTest {
 protected:
  GameCore::Result Tap(int col, int row) { return Process(std::make_shared<TapOnTileAction>(TilePos(col, row))); }
};

TEST_F(TapTest, GroupsFollowEdgesInVisitingOrder) {
  // An L of five 0s; the 0 at (3, 1) touches the L only at a corner.
  Testing::SetBoard(Data(), {"0...",
                             "01.0",
                             "0001"});
  const auto group = tapExecutor.GetSelectingTiles(0, 0);
  ASSERT_TRUE(group);
  // The search goes breadth first, with the right neighbour before the upper one: (1, 0) and (0,
  // 1) come before (2, 0), which is reached through (1, 0). Going depth first would put (2, 0)
  // ahead of (0, 1).
  EXPECT_EQ(Cells(*group), (std::vector<TilePos>{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}}));
  EXPECT_FALSE(tapExecutor.GetSelectingTiles(3, 1)) << "a lone tile is no group";
  EXPECT_FALSE(tapExecutor.GetSelectingTiles(2, 1)) << "an empty cell is no group";
  EXPECT_FALSE(tapExecutor.GetSelectingTiles(-1, 0));
}

TEST_F(TapTest, SingleTapOnALoneTileOrAnEmptyCellDoesNothing) {
  user->isSingleTap = true;
  Testing::SetBoard(Data(), {"01.", "22."});
  // The first cell holds a lone 1 and the second is empty. Both taps count as valid requests
  // although nothing changes.
  for (const TilePos pos : {TilePos(1, 1), TilePos(2, 0)}) {
    EXPECT_TRUE(Tap(pos.col, pos.row).isValid);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(Data().Version(), 0);
    EXPECT_FALSE(Data().selectingTiles);
  }
}

TEST_F(TapTest, SingleTapPopsTheGroupInOneCall) {
  user->isSingleTap = true;
  Testing::SetBoard(Data(), {"11",
                             "00",
                             "01"});
  Data().score = 100;
  // Taken before the tap, because the pop removes this tile from its cell and another one falls
  // into the column.
  const TilePtr tapped = Data().tiles[0][1];
  EXPECT_TRUE(Tap(0, 1).isValid);

  EXPECT_EQ(log->Names(), (std::vector<std::string>{"TapOnTileEvent", "UpdateScoreDescriptionEvent", "DestroyTilesEvent",
                                                    "MoveTilesEvent", "UpdateScoreEvent"}));
  const auto* tap = log->Find<TapOnTileEvent>();
  EXPECT_FALSE(tap->isSelecting);
  // The tapped tile comes first, then its right neighbour, then the one below.
  EXPECT_EQ(Cells(*tap->selectingTiles), (std::vector<TilePos>{{0, 1}, {1, 1}, {0, 0}}));
  EXPECT_EQ(log->Find<UpdateScoreDescriptionEvent>()->total, 0);
  EXPECT_EQ(log->Find<DestroyTilesEvent>()->mainTile, tapped);
  EXPECT_EQ(log->Find<DestroyTilesEvent>()->tiles.size(), 3u);
  const auto* score = log->Find<UpdateScoreEvent>();
  EXPECT_EQ(score->oldScore, 100);
  // Three tiles score 5 * 3 * 3 = 45 on top of the 100 already there.
  EXPECT_EQ(score->newScore, 145);
  EXPECT_TRUE(score->anim);
  EXPECT_EQ(Data().score, 145);
  EXPECT_EQ(Data().Version(), 1);
  EXPECT_FALSE(Data().selectingTiles);
  // The 1 in column 0 falls two rows and the one in column 1 falls one, so both columns have a 1
  // at the bottom.
  EXPECT_EQ(Testing::BoardRows(Data())[9], "11........");
  EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
}

TEST_F(TapTest, DoubleTapHighlightsFirstAndPopsOnASecondTapIntoTheGroup) {
  Testing::SetBoard(Data(), {"0011",
                             "0021"});
  EXPECT_TRUE(Tap(0, 0).isValid);
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"TapOnTileEvent", "UpdateScoreDescriptionEvent"}));
  EXPECT_TRUE(log->Find<TapOnTileEvent>()->isSelecting);
  EXPECT_EQ(log->Find<TapOnTileEvent>()->selectingTiles->size(), 4u);
  EXPECT_EQ(log->Find<UpdateScoreDescriptionEvent>()->total, 4);
  EXPECT_EQ(Data().Version(), 0);

  // The main tile of the pop is the one tapped second, not the one that started the highlight, so
  // it is fetched before the pop removes it.
  const TilePtr second = Data().tiles[1][1];
  log->events.clear();
  Tap(1, 1);
  EXPECT_EQ(log->Find<DestroyTilesEvent>()->mainTile, second);
  EXPECT_EQ(log->Count<TapOnTileEvent>(), 0);
  // Four tiles score 5 * 4 * 4 = 80.
  EXPECT_EQ(Data().score, 80);
  EXPECT_EQ(Data().Version(), 1);
}

TEST_F(TapTest, DoubleTapElsewhereMovesOrRemovesTheHighlight) {
  Testing::SetBoard(Data(), {"0011",
                             "0024"});
  Tap(0, 0);
  Tap(3, 1);
  EXPECT_EQ(Cells(*Data().selectingTiles), (std::vector<TilePos>{{3, 1}, {2, 1}}));
  // The index counts from 0, so this is the description sent by the second tap.
  EXPECT_EQ(log->Find<UpdateScoreDescriptionEvent>(1)->total, 2);
  Tap(3, 0);
  EXPECT_FALSE(Data().selectingTiles);
  // Tapping the lone 4 reports no tiles but keeps isSelecting true, which differs from a tap off
  // the board, where it is false.
  EXPECT_FALSE(log->Find<TapOnTileEvent>(2)->selectingTiles);
  EXPECT_TRUE(log->Find<TapOnTileEvent>(2)->isSelecting);
  EXPECT_EQ(log->Find<UpdateScoreDescriptionEvent>(2)->total, 0);
  EXPECT_EQ(Data().Version(), 0);
}

TEST_F(TapTest, SecondTapOnAHighlightTheBoardNoLongerMatchesHighlightsAgain) {
  Testing::SetBoard(Data(), {"0000",
                             "1122"});
  Tap(0, 1);
  // A bomb at (3, 0) takes (2, 1) and (3, 1) out of the highlighted row of 0s.
  Process(std::make_shared<BombPowerupCommand>(TilePos(3, 0)));
  // Without this the first tap's TapOnTileEvent would be counted along with the one under test.
  log->events.clear();
  Tap(0, 1);
  // The highlight held four 0s, but only (0, 1) and (1, 1) are left. The tapped tile was in the
  // old group, yet popping from the stale list would include tiles that are gone, so the tap
  // highlights afresh.
  EXPECT_EQ(log->Count<DestroyTilesEvent>(), 0);
  EXPECT_EQ(log->Count<TapOnTileEvent>(), 1);
  EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
}

TEST_F(TapTest, TapOffTheBoardIsRefusedAndClearsTheHighlight) {
  // The board is 10 by 10, so index 10 is the first one outside it, tested once as a column and
  // once as a row.
  for (const TilePos pos : {TilePos(-1, -1), TilePos(10, 3), TilePos(3, 10)}) {
    Testing::SetBoard(Data(), {"00"});
    // Sets a highlight first, so that its removal by the refused tap can be seen.
    Tap(0, 0);
    log->events.clear();
    EXPECT_FALSE(Tap(pos.col, pos.row).isValid);
    EXPECT_FALSE(Data().selectingTiles);
    ASSERT_EQ(log->Names(), (std::vector<std::string>{"TapOnTileEvent", "UpdateScoreDescriptionEvent"}));
    EXPECT_FALSE(log->Find<TapOnTileEvent>()->selectingTiles);
    EXPECT_FALSE(log->Find<TapOnTileEvent>()->isSelecting);
    EXPECT_EQ(log->Find<UpdateScoreDescriptionEvent>()->total, 0);
  }
}

struct ShiftCase {
  const char* name;
  std::vector<std::string> board;
  TilePos tap;
  std::vector<std::vector<TilePos>> moves;  // the new cells of each MoveTilesEvent, in order
  // One flag for each expected move event: true for a fall, false for columns closing.
  std::vector<bool> easeBack;
  std::vector<std::string> after;            // the bottom rows after the pop, top first
};

TEST_F(TapTest, TilesFallThenEmptyColumnsClose) {
  // In the last case the pop empties column 0, and column 2 was empty from the start. The 3 first
  // falls to (1, 0); then columns 1, 3 and 4 slide to 0, 1 and 2 in a second event. Every board
  // here leaves a pair, so no stage end replaces it before the rows are compared.
  const std::vector<ShiftCase> cases = {
      {"the group was the top of its columns", {"00.", "11."}, {0, 1}, {}, {}, {"11........"}},
      {"tiles above fall by the cells popped below them",
       {"2...", "1.4.", "000.", "3334"},
       {1, 1},
       {{{0, 1}, {0, 2}, {2, 1}}},
       {true},
       {"2.........", "1.4.......", "3334......"}},
      {"an emptied column closes after the fall",
       {"03.11", "00.12"},
       {0, 0},
       {{{1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
       {true, false},
       {".11.......", "312......."}},
  };
  for (const ShiftCase& c : cases) {
    user->isSingleTap = true;
    Testing::SetBoard(Data(), c.board);
    log->events.clear();
    log->moves.clear();
    Tap(c.tap.col, c.tap.row);
    // The log keeps cells, not tiles, so a tile that moves twice shows both stops: the 3 appears
    // at (1, 0) and then at (0, 0).
    EXPECT_EQ(log->moves, c.moves) << c.name;
    for (std::size_t i = 0; i < c.easeBack.size(); ++i) {
      ASSERT_NE(log->Find<MoveTilesEvent>(i), nullptr) << c.name;
      EXPECT_EQ(log->Find<MoveTilesEvent>(i)->easeBack, c.easeBack[i]) << c.name << " move " << i;
    }
    const auto rows = Testing::BoardRows(Data());
    // Rows run from top to bottom, so the last ones are the bottom of the board, as many as the
    // case lists.
    EXPECT_EQ(std::vector<std::string>(rows.end() - static_cast<std::ptrdiff_t>(c.after.size()), rows.end()), c.after)
        << c.name;
    EXPECT_TRUE(Testing::BoardIsConsistent(Data())) << c.name;
  }
}

TEST_F(TapTest, AGroupOfSixScores180) {
  user->isSingleTap = true;
  Testing::SetBoard(Data(), {"000000", "121212"});
  Data().score = 40;
  Tap(2, 1);
  // The remaining 121212 has no pair, so the stage ends in the same call and its bonus changes the
  // score again. The event isolates the pop: 40 + 5 * 6 * 6 = 220.
  const auto* score = log->Find<UpdateScoreEvent>();
  EXPECT_EQ(score->oldScore, 40);
  EXPECT_EQ(score->newScore, 220);
}

}  // namespace
}  // namespace Tundrel
