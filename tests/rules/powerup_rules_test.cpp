/*
 * Checks the four powerups and the action that gives out a unit for the tutorial. Each use goes
 * through the hub and must either be refused, leaving board, score, stock and events as they were,
 * or be carried out with one unit spent and its events sent in a fixed order. The boards are small
 * texts chosen so that the outcome can be worked out by hand, and many keep a pair on purpose,
 * because a board without one ends the stage and adds further events.
 */
#include "rules/powerup_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "engine/base/random.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

class PowerupTest : public Testing::RulesTest {
 protected:
  // Reading through the index operator creates a missing entry with the value 0, so this cannot be
  // used to test whether an entry exists.
  int Stock(PowerupType type) { return user->powerupQuantities[type]; }
  // Loads the profile afresh, so it shows what was saved and not merely what changed in memory.
  int StoredStock(PowerupType type) { return UserData::LoadOrCreate()->powerupQuantities[type]; }
};

TEST_F(PowerupTest, ATargetOffTheBoardOrOnAnEmptyCellIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    std::shared_ptr<GameCore::IRequest> command;
  };
  // Column 2 is empty on the board below, and colours run from 0 to 4, so 5 is the first invalid
  // one. The bomb at (2, 1) has tiles next to it, at (1, 0) and (1, 1), but its centre alone
  // decides whether it may be used.
  const std::vector<Case> cases = {
      {"change colour on an empty cell", std::make_shared<ChangeColorPowerupCommand>(TilePos(2, 1), 2)},
      {"change colour off the board", std::make_shared<ChangeColorPowerupCommand>(TilePos(-1, 0), 2)},
      {"change colour to no colour", std::make_shared<ChangeColorPowerupCommand>(TilePos(0, 0), 5)},
      {"shuffle on an empty cell", std::make_shared<ShuffleBoardPowerupCommand>(TilePos(5, 5))},
      {"shuffle off the board", std::make_shared<ShuffleBoardPowerupCommand>(TilePos(0, 10))},
      {"rocket on an empty cell", std::make_shared<RocketPowerupCommand>(TilePos(2, 0))},
      {"rocket off the board", std::make_shared<RocketPowerupCommand>(TilePos(10, 0))},
      {"bomb with an empty centre beside tiles", std::make_shared<BombPowerupCommand>(TilePos(2, 1))},
      {"bomb off the board", std::make_shared<BombPowerupCommand>(TilePos(-1, -1))},
  };
  const std::vector<std::string> board = {"01.", "10."};
  for (const Case& c : cases) {
    Testing::SetBoard(Data(), board);
    Data().score = 0;
    EXPECT_FALSE(Process(c.command).isValid) << c.name;
    // BoardRows lists the top row first, so index 9 is row 0 and index 8 is row 1.
    EXPECT_EQ(Testing::BoardRows(Data())[9], "10........") << c.name;
    EXPECT_EQ(Testing::BoardRows(Data())[8], "01........") << c.name;
    EXPECT_EQ(Data().score, 0) << c.name;
    // The log is not cleared between the cases, so an event from any of them fails this check.
    EXPECT_TRUE(log->events.empty()) << c.name;
  }
  for (PowerupType type : {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb}) {
    // The player starts with 3 units of each powerup, and no refusal may cost one.
    EXPECT_EQ(Stock(type), 3);
  }
}

TEST_F(PowerupTest, APowerupWithNoStockLeftIsRefusedAndChangesNothing) {
  struct Case {
    PowerupType type;
    std::shared_ptr<GameCore::IRequest> command;
  };
  // Every target here is valid, which leaves the empty stock as the only ground for a refusal.
  const std::vector<Case> cases = {
      {PowerupType::ChangeColor, std::make_shared<ChangeColorPowerupCommand>(TilePos(0, 0), 2)},
      {PowerupType::Shuffle, std::make_shared<ShuffleBoardPowerupCommand>(TilePos(0, 0))},
      {PowerupType::Rocket, std::make_shared<RocketPowerupCommand>(TilePos(0, 0))},
      {PowerupType::Bomb, std::make_shared<BombPowerupCommand>(TilePos(0, 0))},
  };
  for (const Case& c : cases) {
    const std::string name(PowerupTypeName(c.type));
    Testing::SetBoard(Data(), {"01.", "10."});
    // The previous case ended with a use that was carried out, and its events must not count here.
    log->events.clear();
    user->powerupQuantities[c.type] = 0;
    EXPECT_FALSE(Process(c.command).isValid) << name;
    EXPECT_EQ(Testing::BoardRows(Data())[9], "10........") << name;
    EXPECT_EQ(Testing::BoardRows(Data())[8], "01........") << name;
    EXPECT_TRUE(log->events.empty()) << name;
    EXPECT_EQ(Stock(c.type), 0) << name;
    // The last unit is still spent as usual.
    user->powerupQuantities[c.type] = 1;
    // The same command object is sent a second time, so the refusal must not have been remembered
    // in it.
    EXPECT_TRUE(Process(c.command).isValid) << name;
    EXPECT_EQ(Stock(c.type), 0) << name;
    EXPECT_EQ(StoredStock(c.type), 0) << name;
  }
}

// Change colour and shuffle can leave no pair on the board; the stage then ends as after a pop,
// with the same events, instead of leaving a board on which no tap does anything.
TEST_F(PowerupTest, APowerupThatLeavesNoPairEndsTheStage) {
  struct Case {
    const char* name;
    std::vector<std::string> board;
    std::shared_ptr<GameCore::IRequest> command;
  };
  // Repainting cell 2 turns 0100 into 0120, which has no equal neighbours. The shuffle has five
  // tiles of five colours, so no order of them can hold a pair.
  const std::vector<Case> cases = {
      {"change colour", {"0100"}, std::make_shared<ChangeColorPowerupCommand>(TilePos(2, 0), 2)},
      {"shuffle", {"01234"}, std::make_shared<ShuffleBoardPowerupCommand>(TilePos(0, 0))},
  };
  for (const Case& c : cases) {
    for (const bool reachesTarget : {true, false}) {
      log->events.clear();
      // The round before may have ended the match or moved it on to stage 1 with a higher score,
      // so state, stage and score are all set back.
      Data().SetGameState(GameState::Playing);
      Data().stage = 0;
      Data().score = 0;
      // The bonus for the few tiles left reaches the usual first target; a loss needs a higher one.
      config->targetPoints[0] = reachesTarget ? 1000 : 100000;
      Testing::SetBoard(Data(), c.board);
      EXPECT_TRUE(Process(c.command).isValid) << c.name;
      const std::vector<std::string> names = log->Names();
      // The checks below read names by index, so a short list has to stop the test here. The first
      // name is the powerup's own event, which differs between the cases.
      ASSERT_GE(names.size(), 3u) << c.name;
      EXPECT_EQ(names[1], "UpdatePowerupStateEvent") << c.name;
      EXPECT_EQ(names[2], "CalculateBonusScoreEvent") << c.name;
      if (reachesTarget) {
        // A stage that reaches its target leads straight into the next one, while a missed target
        // ends the match.
        EXPECT_EQ(Data().stage, 1) << c.name;
        EXPECT_EQ(names[4], "NewGameEvent") << c.name;
      } else {
        EXPECT_EQ(names.back(), "EndGameEvent") << c.name;
        EXPECT_EQ(Data().GetGameState(), GameState::Ended) << c.name;
      }
    }
  }
}

TEST_F(PowerupTest, ChangeColourRepaintsOneTileEvenToItsOwnColour) {
  // The two 0s in the bottom row are a pair that the repainting does not touch. It keeps the stage
  // from ending, so exactly two events can be expected.
  Testing::SetBoard(Data(), {"01", "2300"});
  // The first round paints colour 1 over with 4, the second paints 4 over 4. Both count as uses,
  // so the stock falls from 3 to 1.
  for (int newTypeId : {4, 4}) {
    log->events.clear();
    EXPECT_TRUE(Process(std::make_shared<ChangeColorPowerupCommand>(TilePos(1, 1), newTypeId)).isValid);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"ChangeColorPowerupEvent", "UpdatePowerupStateEvent"}));
    EXPECT_EQ(log->Find<ChangeColorPowerupEvent>()->tile, Data().tiles[1][1]);
  }
  EXPECT_EQ(Testing::BoardRows(Data())[8], "04........");
  EXPECT_EQ(Testing::BoardRows(Data())[9], "2300......");
  EXPECT_EQ(Stock(PowerupType::ChangeColor), 1);
  EXPECT_EQ(StoredStock(PowerupType::ChangeColor), 1);
  // The log was cleared at the start of the second round, so this covers the repaint that left the
  // colour as it was.
  EXPECT_EQ(log->Count<UpdateScoreEvent>(), 0);
}

TEST_F(PowerupTest, RocketClearsTheColumnFromTheBottomAndTheBoardSettles) {
  // Column 3 holds six tiles. Columns 2 and 4 are empty from the start, and the pair of 0s at the
  // left keeps the stage going once the column is gone.
  Testing::SetBoard(Data(), {"...0.",
                             "...1.",
                             "...2.",
                             "...3.",
                             "...0.",
                             "00.1.1"});
  Data().score = 100;
  // The tiles are copied before the use, from row 0 upwards, because they are no longer on the
  // board afterwards.
  const TileList column(Data().tiles[3].begin(), Data().tiles[3].begin() + 6);
  // The target is in the middle of the column; the tiles below it go as well as those above.
  EXPECT_TRUE(Process(std::make_shared<RocketPowerupCommand>(TilePos(3, 2))).isValid);

  const auto* rocket = log->Find<RocketPowerupEvent>();
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(rocket->tiles, column);
  // The score is a flat 20, whatever the number of tiles; six tiles popped as a group would score
  // 180.
  EXPECT_EQ(rocket->score, 20);
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"RocketPowerupEvent", "UpdatePowerupStateEvent", "UpdateScoreEvent",
                                                    "MoveTilesEvent"}));
  EXPECT_EQ(log->Find<UpdateScoreEvent>()->newScore, 120);
  // All the empty columns close up, not just the cleared one, so the 1 from column 5 lands in
  // column 2.
  EXPECT_EQ(Testing::BoardRows(Data())[9], "001.......");
  EXPECT_EQ(Stock(PowerupType::Rocket), 2);
  EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
}

TEST_F(PowerupTest, BombClearsTheBlockAroundItsCentreWithinTheBoard) {
  struct Case {
    const char* name;
    TilePos centre;
    std::vector<TilePos> removed;
    std::size_t mainIndex;
  };
  // The removed cells are listed column by column, each from the bottom up, in the order the event
  // must use. The last number is the place of the centre in that list: 4 in the full block of
  // nine, but 3 at the top right corner, where only four cells lie on the board.
  const std::vector<Case> cases = {
      {"corner", {0, 0}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 0},
      {"middle", {4, 4}, {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}}, 4},
      {"top edge", {9, 9}, {{8, 8}, {8, 9}, {9, 8}, {9, 9}}, 3},
  };
  // The three cases use up the 3 bombs the player starts with; a fourth would be refused unless
  // the stock were filled up first.
  for (const Case& c : cases) {
    log->events.clear();
    GameUtils::RandomTiles(Data());
    Data().SetGameState(GameState::Playing);
    std::vector<TilePtr> expected;
    // The pointers are collected before the bomb goes off, while the tiles can still be found by
    // their cells.
    for (TilePos cell : c.removed) expected.push_back(Data().TileAt(cell));
    EXPECT_TRUE(Process(std::make_shared<BombPowerupCommand>(c.centre)).isValid) << c.name;
    const auto* bomb = log->Find<BombPowerupEvent>();
    ASSERT_NE(bomb, nullptr) << c.name;
    EXPECT_EQ(bomb->tiles, expected) << c.name;
    EXPECT_EQ(bomb->mainTile, expected[c.mainIndex]) << c.name;
    EXPECT_EQ(bomb->score, 20) << c.name;
    // The score carries over from one case to the next, so the gain is checked and not the total.
    // It is 20 for four tiles and for nine alike.
    EXPECT_EQ(log->Find<UpdateScoreEvent>()->newScore - log->Find<UpdateScoreEvent>()->oldScore, 20) << c.name;
    EXPECT_TRUE(Testing::BoardIsConsistent(Data())) << c.name;
  }
}

TEST_F(PowerupTest, ShuffleKeepsColoursAndShapeAndPlacesRunsInRowOrder) {
  // Row 0 only: a run of both 0s, and the three 1s as a run of two and a single.
  const std::set<std::string> possible = {"00111.....", "11001.....", "11100....."};
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Engine::Random::Seed(seed);
    log->events.clear();
    // Forty shuffles would soon use up the starting stock, so each seed gets its own unit.
    user->powerupQuantities[PowerupType::Shuffle] = 1;
    Testing::SetBoard(Data(), {"00111"});
    EXPECT_TRUE(Process(std::make_shared<ShuffleBoardPowerupCommand>(TilePos(4, 0))).isValid);
    const std::string row = Testing::BoardRows(Data())[9];
    EXPECT_TRUE(possible.contains(row)) << row;
    seen.insert(row);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"ShuffleBoardPowerupEvent", "UpdatePowerupStateEvent"}));
    EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
  }
  // A shuffle that left the board alone would give 00111 each time and pass the checks above. More
  // than one result over the seeds shows that tiles do move.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(PowerupTest, ShuffleOfAHoledBoardKeepsEveryColourCountAndEveryEmptyCell) {
  GameUtils::RandomTiles(Data());
  // The holes are made directly, without letting the board settle, so tiles stay above the one at
  // (3, 4). The shuffle must move colours among the filled cells only and let nothing fall.
  for (TilePos hole : {TilePos(0, 9), TilePos(3, 4), TilePos(9, 0), TilePos(5, 5)}) Data().tiles[hole.col][hole.row] = nullptr;
  // Reads the board anew at each call, so the same lambda serves for the counts before and after.
  const auto countColours = [&] {
    std::array<int, 5> counts{};
    for (const auto& column : Data().tiles) {
      for (const TilePtr& tile : column) {
        if (tile) ++counts[static_cast<std::size_t>(tile->typeId)];
      }
    }
    return counts;
  };
  const auto before = countColours();
  Process(std::make_shared<ShuffleBoardPowerupCommand>(TilePos(1, 1)));
  EXPECT_EQ(countColours(), before);
  for (TilePos hole : {TilePos(0, 9), TilePos(3, 4), TilePos(9, 0), TilePos(5, 5)}) {
    EXPECT_EQ(Data().tiles[hole.col][hole.row], nullptr);
  }
  EXPECT_TRUE(Testing::BoardIsConsistent(Data()));
  EXPECT_EQ(Stock(PowerupType::Shuffle), 2);
}

// The powerup tutorial ends only with a use, so a player with an empty stock is given one unit;
// a stocked player is refused and keeps the stock. Either way the match is untouched: no turn
// counted, no version raised, no match file written.
TEST_F(PowerupTest, TheTutorialGivesOneUnitOnlyToAPlayerWithNoneLeft) {
  struct Case {
    const char* name;
    std::optional<int> before;  // none: the profile has no entry for the powerup
    bool given;
    int after;
  };
  // A stock below zero is set to 1 and not raised by one, which would leave -2 at -1.
  const std::vector<Case> cases = {
      {"empty", 0, true, 1},
      {"no entry", std::nullopt, true, 1},
      {"below zero", -2, true, 1},
      {"one left", 1, false, 1},
      {"several left", 4, false, 4},
  };
  // The hub gets its end-turn requests first, so the checks on version, turn and match file at the
  // end are made with them in place.
  AddEndTurnRequests();
  for (PowerupType type : {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb}) {
    for (const Case& c : cases) {
      const std::string name = std::string(PowerupTypeName(type)) + ", " + c.name;
      Testing::SetBoard(Data(), {"01", "10"});
      if (c.before) {
        user->powerupQuantities[type] = *c.before;
      } else {
        user->powerupQuantities.erase(type);
      }
      // The setup changes the profile in memory only. Saving it here makes the stored stock match
      // the case even when the action is refused.
      user->Save();
      EXPECT_EQ(Process(std::make_shared<GiveTutorialPowerupAction>(type)).isValid, c.given) << name;
      EXPECT_EQ(Stock(type), c.after) << name;
      EXPECT_EQ(StoredStock(type), c.after) << name;
      EXPECT_EQ(Testing::BoardRows(Data())[8], "01........") << name;
      EXPECT_EQ(Testing::BoardRows(Data())[9], "10........") << name;
    }
  }
  EXPECT_FALSE(Process(std::make_shared<GiveTutorialPowerupAction>(PowerupType::None)).isValid);
  // Asking with contains does not create the entry, as reading the stock would.
  EXPECT_FALSE(user->powerupQuantities.contains(PowerupType::None));
  // The log is never cleared in this test, so this covers all twenty attempts and the one with no
  // powerup type.
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(Data().Version(), 0);
  EXPECT_EQ(Data().turn, 0);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

// The unit given is the one the tutorial's use then spends, so the tutorial can always finish.
TEST_F(PowerupTest, TheTutorialsUnitIsSpentByTheTaughtUse) {
  user->powerupQuantities[PowerupType::Bomb] = 0;
  // The block around (1, 1) covers columns 0 to 2 completely. Column 3 is left with three 0s, a
  // group that keeps the stage from ending after the use.
  Testing::SetBoard(Data(), {"0120",
                             "1200",
                             "2010"});
  // The target is valid, so this refusal comes from the empty stock; the same command succeeds
  // once the unit has been given.
  EXPECT_FALSE(Process(std::make_shared<BombPowerupCommand>(TilePos(1, 1))).isValid) << "nothing to use yet";
  ASSERT_TRUE(Process(std::make_shared<GiveTutorialPowerupAction>(PowerupType::Bomb)).isValid);
  EXPECT_TRUE(Process(std::make_shared<BombPowerupCommand>(TilePos(1, 1))).isValid);
  // Indices 7 and 9 are rows 2 and 0, the top and bottom of the remaining column, which has moved
  // from column 3 to column 0.
  EXPECT_EQ(Testing::BoardRows(Data())[7], "0.........");
  EXPECT_EQ(Testing::BoardRows(Data())[9], "0.........") << "the column beside the block closed up";
  EXPECT_EQ(Stock(PowerupType::Bomb), 0);
  EXPECT_EQ(StoredStock(PowerupType::Bomb), 0);
}

}  // namespace
}  // namespace Tundrel
