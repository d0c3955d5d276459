/*
 * Checks how a stage ends, pays its bonus and leads to the next stage, a replay or a lost match.
 * Apart from the direct check of the bonus values, a test prepares a board or stage, sends a
 * request through the shared fixture, then reads the logged events and the game data. Boards are
 * written top row first while TilePos counts rows from the bottom, so the upper line of a two-line
 * board is row 1. Loops share one fixture, so each pass must clear the log and reset the data it
 * depends on.
 */
#include "rules/stage_rules.h"

#include <gtest/gtest.h>

#include "rules/events.h"
#include "rules/tap_rules.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

class StageTest : public Testing::RulesTest {
 protected:
  // With single tap on, one Tap call pops the whole group and runs on to the stage-end check. In
  // double tap mode the same call would only highlight the group.
  StageTest() { user->isSingleTap = true; }

  GameCore::Result Tap(int col, int row) { return Process(std::make_shared<TapOnTileAction>(TilePos(col, row))); }
  // The bonus event stands for the end of a stage, so an event left over from an earlier request
  // would give a wrong answer.
  bool StageEnded() const { return log->Count<CalculateBonusScoreEvent>() > 0; }

  // Clearing the log does not reset these records; a loop that compares them has to reset them
  // itself.
  Testing::SignalSpy signals;
};

TEST_F(StageTest, TheStageGoesOnOnlyWhileTwoSameColouredTilesShareAnEdge) {
  struct Case {
    const char* name;
    std::vector<std::string> board;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"a pair side by side", {"01", "00"}, false},
      {"a pair one above the other", {"0", "0"}, false},
      {"the only pair touches at a corner", {"01", "10"}, true},
      {"an empty board", {}, true},
      {"a lone tile", {"3"}, true},
  };
  for (const Case& c : cases) {
    log->events.clear();
    // An ended case advances the stage, so each pass starts again from stage 0. The score of 5000
    // is above that stage's target of 1000, which makes the ending a win instead of a loss.
    Data().stage = 0;
    Data().score = 5000;
    Testing::SetBoard(Data(), c.board);
    Process(std::make_shared<CheckEndStateAction>());
    EXPECT_EQ(StageEnded(), c.ends) << c.name;
  }
}

TEST_F(StageTest, BonusShrinksWithTheSquareOfTheTilesLeft) {
  // The values follow 2000 - 20 * n * n and stop at 0: 3 tiles give 2000 - 180 = 1820, 10 give
  // exactly 0, and 11 give 0 instead of -420.
  const std::vector<int> bonus = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0, 0};
  for (int n = 0; n < static_cast<int>(bonus.size()); ++n) {
    EXPECT_EQ(CalculateBonusScoreCommandExecutor::BonusFor(n), bonus[static_cast<std::size_t>(n)]) << n;
  }
  EXPECT_EQ(CalculateBonusScoreCommandExecutor::BonusFor(100), 0);
}

TEST_F(StageTest, BonusIsPaidOnTheRemainingTilesInBoardOrder) {
  struct Case {
    std::vector<std::string> board;
    int scoreAfter;
  };
  // The boards leave 0, 8 and 10 tiles, so 5000 grows by 2000, 720 and 0.
  for (const Case& c : {Case{{}, 7000}, Case{{"0123", "1230"}, 5720}, Case{{"01234", "12340"}, 5000}}) {
    log->events.clear();
    Data().score = 5000;
    Data().SetGameState(GameState::Playing);
    Testing::SetBoard(Data(), c.board);
    Process(std::make_shared<CalculateBonusScoreCommand>());
    const auto* bonus = log->Find<CalculateBonusScoreEvent>();
    // The event is expected even when the bonus is 0, as with the ten-tile board.
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->oldScore, 5000);
    EXPECT_EQ(Data().score, c.scoreAfter);
    std::vector<TilePos> cells;
    for (const TilePtr& tile : bonus->remainTiles) cells.push_back(tile->pos);
    // Board order means column by column from the left, and from the bottom up within a column.
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end(), [](TilePos a, TilePos b) {
      return a.col != b.col ? a.col < b.col : a.row < b.row;
    }));
  }
}

TEST_F(StageTest, StageClearIsMarkedOnceWhenTheScoreFirstReachesTheTarget) {
  Testing::SetBoard(Data(), {"001122", "334400"});
  Data().score = 990;
  // Popping the upper pair of 0s adds 20, so the score goes from 990 to 1010 and passes 1000 while
  // other pairs remain.
  Tap(0, 1);
  ASSERT_EQ(log->Count<StageClearEvent>(), 1);
  EXPECT_TRUE(log->Find<StageClearEvent>()->show);
  EXPECT_TRUE(log->Find<StageClearEvent>()->anim);
  EXPECT_TRUE(Data().isStageClear);
  // This pops the 3s; their columns close, so the next tap at the same cell pops the 4s. The 1s,
  // 2s and 0s still form pairs, so the stage does not end and cannot raise its own
  // StageClearEvent.
  Tap(0, 0);
  Tap(0, 0);
  EXPECT_EQ(log->Count<StageClearEvent>(), 1);
}

TEST_F(StageTest, AScoreExactlyOnTheTargetClearsTheStage) {
  // Ten tiles without a pair stay after the popped pair: no bonus, so the pop alone makes 1000.
  Testing::SetBoard(Data(), {"22........", "0101010101"});
  Data().score = 980;
  Tap(0, 1);
  EXPECT_EQ(log->Find<CalculateBonusScoreEvent>()->oldScore, 1000);
  // The target itself counts as reached: 980 + 20 = 1000 raises the visible mark, and the same tap
  // then ends the stage and advances.
  EXPECT_TRUE(log->Find<StageClearEvent>()->show);
  EXPECT_EQ(Data().stage, 1);
  EXPECT_EQ(Data().GetGameState(), GameState::Playing);
}

TEST_F(StageTest, ATargetReachedOnlyByTheBonusAdvancesWithoutTheMidStageMark) {
  Testing::SetBoard(Data(), {"001"});
  Data().score = 900;
  Tap(0, 0);
  // 900 + 20 for the pair + 1980 for the one tile left.
  EXPECT_EQ(log->Find<CalculateBonusScoreEvent>()->oldScore, 920);
  EXPECT_EQ(Data().lastScore, 2900);
  EXPECT_EQ(Data().stage, 1);
  // The pop stops at 920, below 1000, so the single event comes from the stage end, with show off.
  ASSERT_EQ(log->Count<StageClearEvent>(), 1);
  EXPECT_FALSE(log->Find<StageClearEvent>()->show);
  EXPECT_EQ(signals.newStages, std::vector<int>{1});
}

TEST_F(StageTest, AdvancingSetsUpTheNextStageInOrder) {
  config->levelRewardConfigs = {{1, 50, 1, 1}};
  Testing::SetBoard(Data(), {"00"});
  Data().score = 800;
  Data().turn = 4;
  // Set beforehand to prove that the new stage clears it; the pop alone reaches only 820, which
  // would not set it.
  Data().isStageClear = true;
  Tap(0, 0);

  // No MoveTilesEvent appears because the pop empties the board and nothing is left to fall or
  // slide. The bonus precedes StageClearEvent because it is what lifts 820 to 2820, past the
  // target.
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"TapOnTileEvent", "UpdateScoreDescriptionEvent", "DestroyTilesEvent",
                                                    "UpdateScoreEvent", "CalculateBonusScoreEvent", "StageClearEvent",
                                                    "NewGameEvent", "UpdateStageEvent", "UpdateMatchRecordEvent",
                                                    "ShowChestEvent"}));
  EXPECT_EQ(Data().stage, 1);
  EXPECT_EQ(Data().lastScore, 2820);
  EXPECT_EQ(Data().turn, 0);
  EXPECT_FALSE(Data().isStageClear);
  EXPECT_EQ(Data().GetGameState(), GameState::Playing);
  EXPECT_EQ(user->maxStage, 1);
  EXPECT_EQ(user->totalPlayedStage, 1);
  EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
  // Index 0 is the top row, so a row without gaps there, on a consistent board, means that the
  // columns are filled to the top.
  EXPECT_EQ(Testing::BoardRows(Data())[0].find('.'), std::string::npos) << "a full new board";
}

TEST_F(StageTest, LosingEndsTheMatchAndStoresABetterHighScore) {
  struct Case {
    int highscore;
    int storedAfter;
    int signalsFired;
  };
  // A loss that only ties the best score is no new best score.
  for (const Case& c : {Case{10, 20, 1}, Case{500, 500, 0}, Case{20, 20, 0}}) {
    log->events.clear();
    signals.highScoreUpdates = 0;
    // The high score is set only in memory below, so the stored one can differ. In the second case
    // memory holds 500 while the disk still holds 20 from the first, and a loss without a new best
    // must leave that 20 alone.
    const int storedBefore = UserData::LoadOrCreate()->highscore;
    user->highscore = c.highscore;
    // The previous case ended the match, so the state has to return to Playing before another tap
    // can be judged.
    Data().SetGameState(GameState::Playing);
    Data().stage = 0;
    Data().score = 0;
    // Twelve tiles without a pair stay below the popped pair: no bonus, 20 points of 1000.
    Testing::SetBoard(Data(), {"22....", "010101", "101010"});
    Tap(0, 2);
    EXPECT_EQ(Data().GetGameState(), GameState::Ended);
    const auto* lost = log->Find<EndGameEvent>();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->score, 20);
    EXPECT_EQ(lost->target, 1000);
    EXPECT_EQ(user->highscore, c.storedAfter);
    EXPECT_EQ(signals.highScoreUpdates, c.signalsFired);
    EXPECT_EQ(UserData::LoadOrCreate()->highscore, c.signalsFired ? c.storedAfter : storedBefore);
  }
}

TEST_F(StageTest, ReplayingAStageKeepsStageTurnAndLastScore) {
  Data().stage = 2;
  Data().turn = 6;
  Data().lastScore = 1500;
  Data().score = 1500;
  Data().SetGameState(GameState::Ended);
  Process(std::make_shared<NewStateCommand>(false));
  EXPECT_EQ(Data().stage, 2);
  EXPECT_EQ(Data().turn, 6);
  EXPECT_EQ(Data().lastScore, 1500);
  EXPECT_EQ(Data().GetGameState(), GameState::Playing);
  // A replay sends no new-stage signal, yet it still adds one to the count of played stages.
  EXPECT_TRUE(signals.newStages.empty());
  EXPECT_EQ(user->totalPlayedStage, 1);
}

TEST_F(StageTest, UnlocksComeOneAtATimeInPowerupOrder) {
  struct Case {
    const char* name;
    int stage;
    std::vector<PowerupType> alreadyUnlocked;
    PowerupType offered;
  };
  // Stage 4 is shared by two powerups, and the flags already set decide which one is offered: none
  // set gives change colour, change colour set gives shuffle, both set gives nothing.
  const std::vector<Case> cases = {
      {"change colour wins a shared stage", 4, {}, PowerupType::ChangeColor},
      {"then shuffle", 4, {PowerupType::ChangeColor}, PowerupType::Shuffle},
      {"nothing left at that stage", 4, {PowerupType::ChangeColor, PowerupType::Shuffle}, PowerupType::None},
      {"rocket at its own stage", 5, {}, PowerupType::Rocket},
      {"bomb at its own stage", 6, {}, PowerupType::Bomb},
      {"no unlock elsewhere", 7, {}, PowerupType::None},
  };
  config->stageUnlockChangeColor = 4;
  config->stageUnlockShuffle = 4;
  config->stageUnlockRocket = 5;
  config->stageUnlockBomb = 6;
  for (const Case& c : cases) {
    log->events.clear();
    // All cases use the same profile, so flags set by an earlier row would otherwise hide an
    // offer.
    for (auto& [type, unlocked] : user->powerupUnlocked) unlocked = false;
    for (PowerupType type : c.alreadyUnlocked) user->powerupUnlocked[type] = true;
    Data().stage = c.stage;
    Process(std::make_shared<NewStateCommand>(false));
    const auto* unlock = log->Find<UnlockItemEvent>();
    if (c.offered == PowerupType::None) {
      EXPECT_EQ(unlock, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(unlock, nullptr) << c.name;
    EXPECT_EQ(unlock->type, c.offered) << c.name;
    const auto names = log->Names();
    // The offer has to close the event list, after the events that set up the stage.
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"UnlockItemEvent", "UpdatePowerupStateEvent"}))
        << c.name;
  }
  // Offering an unlock does not store it: the unlock popup does when the player closes it.
  EXPECT_FALSE(user->powerupUnlocked[PowerupType::Rocket]);
}

TEST_F(StageTest, TheChangeColourStageBeginsOnTheTeachingBoard) {
  config->stageUnlockChangeColor = 3;
  Data().stage = 3;
  Process(std::make_shared<NewStateCommand>(false));

  const auto rows = Testing::BoardRows(Data());
  // Rows 4, 3 and 2, columns 2-8, from the top.
  EXPECT_EQ(rows[5].substr(6, 3), "000");
  // The 4 at (5, 3) is the only tile between two blocks of six 0s. Recolouring it to 0 would join
  // them into one group of 13.
  EXPECT_EQ(rows[6].substr(2, 7), "0004000");
  EXPECT_EQ(rows[7].substr(2, 3), "000");
  // Ids 0-5 belong to the left block and 6-11 to the right one, each numbered row by row from the
  // bottom; the odd tile between them has 99.
  const std::vector<std::pair<TilePos, int>> placed = {
      {{2, 2}, 0}, {{3, 2}, 1}, {{4, 2}, 2}, {{2, 3}, 3}, {{3, 3}, 4}, {{4, 3}, 5}, {{5, 3}, 99},
      {{6, 3}, 6}, {{7, 3}, 7}, {{8, 3}, 8}, {{6, 4}, 9}, {{7, 4}, 10}, {{8, 4}, 11}};
  for (const auto& [cell, id] : placed) EXPECT_EQ(Data().TileAt(cell)->id, id) << cell.col << ", " << cell.row;
  EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
  // The cells around the taught shape must be filled as well.
  for (const auto& column : Data().tiles) {
    for (const TilePtr& tile : column) ASSERT_NE(tile, nullptr);
  }
}

}  // namespace
}  // namespace Tundrel
