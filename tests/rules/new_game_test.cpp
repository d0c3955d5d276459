/*
 * Checks how a match starts, either from nothing or from a record in the player's profile. Each
 * test sends the start action through the hub, then looks at three places that must agree: the
 * match data, the events in the log and the match records of the profile. Exactly one record may
 * be marked as playing afterwards, and it has to be the one the match belongs to.
 */
#include "rules/new_game.h"

#include <gtest/gtest.h>

#include "engine/base/settings.h"
#include "rules/events.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

class NewGameTest : public Testing::RulesTest {
 protected:
  // The playing argument is an index into the scores, and -1 marks none. The stage of each record
  // is its index.
  void StoreRecords(const std::vector<int>& scores, int playing) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
      auto record = std::make_shared<MatchRecord>();
      record->stage = static_cast<int>(i);
      record->score = scores[i];
      record->isPlaying = static_cast<int>(i) == playing;
      user->matchRecords.push_back(record);
    }
  }

  std::vector<int> Scores() const {
    std::vector<int> scores;
    for (const auto& record : user->matchRecords) scores.push_back(record->score);
    return scores;
  }

  int PlayingCount() const {
    int count = 0;
    for (const auto& record : user->matchRecords) count += record->isPlaying;
    return count;
  }

  // Both ways of starting send these events in this order, with NewGameEvent last, after the
  // values have been announced.
  const std::vector<std::string> kStartEvents = {"UpdateScoreEvent",    "UpdatePowerupStateEvent",
                                                 "UpdateStageEvent",    "UpdateCoinEvent",
                                                 "UpdateScoreDescriptionEvent", "NewGameEvent"};
};

TEST_F(NewGameTest, StartsAPlayingMatchOnAFullBalancedBoard) {
  // The start replaces the match data object instead of resetting it. The old pointer is kept to
  // prove that, and Data() is read again below because an earlier reference would still mean the
  // old match.
  const auto before = hub.GameDataPtr();
  EXPECT_TRUE(Process(std::make_shared<NewGameAction>()).isValid);

  MainGameData& data = Data();
  EXPECT_NE(&data, before.get());
  EXPECT_EQ(log->gameData, hub.GameDataPtr());
  EXPECT_EQ(data.GetGameState(), GameState::Playing);
  EXPECT_EQ(data.stage, 0);
  EXPECT_EQ(data.score, 0);
  EXPECT_EQ(data.Version(), 1);
  EXPECT_TRUE(Testing::BoardIsConsistent(data));
  std::array<int, 5> perColour{};
  for (const auto& column : data.tiles) {
    for (const TilePtr& tile : column) ++perColour[static_cast<std::size_t>(tile->typeId)];
  }
  EXPECT_EQ(perColour, (std::array<int, 5>{20, 20, 20, 20, 20}));
  ASSERT_EQ(data.sprIndice.size(), 5u);
  // Only the ranges are checked, not which picture a colour gets.
  for (const auto& [typeId, picture] : data.sprIndice) {
    EXPECT_GE(typeId, 0);
    EXPECT_LT(typeId, 5);
    EXPECT_GE(picture, 0);
    EXPECT_LT(picture, 5);
  }
  EXPECT_EQ(log->Names(), kStartEvents);
  const auto* score = log->Find<UpdateScoreEvent>();
  EXPECT_EQ(score->newScore, 0);
  EXPECT_TRUE(score->anim);
}

TEST_F(NewGameTest, KeepsTheFourBestOlderRecordsAndAddsTheNewPlayingOne) {
  struct Case {
    std::vector<int> stored;
    int playing;
    std::vector<int> after;
  };
  // A full list of five loses its last and lowest record, and the new one with score 0 goes to the
  // end; a shorter list loses nothing. In the first case the record of 400 was being played: it
  // stays, but the mark moves to the new record.
  const std::vector<Case> cases = {
      {{500, 400, 300, 200, 100}, 1, {500, 400, 300, 200, 0}},
      {{900, 800, 700, 600, 500}, -1, {900, 800, 700, 600, 0}},
      {{300, 100}, 0, {300, 100, 0}},
      {{}, -1, {0}},
  };
  for (const Case& c : cases) {
    user->matchRecords.clear();
    StoreRecords(c.stored, c.playing);
    Process(std::make_shared<NewGameAction>());
    EXPECT_EQ(Scores(), c.after);
    EXPECT_EQ(PlayingCount(), 1);
    EXPECT_EQ(user->PlayingMatchRecord()->score, 0);
  }
  // The profile was saved.
  Engine::Settings::ResetStored();
  // The last case started with no records, so the stored profile must hold just the new one.
  EXPECT_EQ(UserData::LoadOrCreate()->matchRecords.size(), 1u);
}

TEST_F(NewGameTest, CustomGameRestartsFromTheProfilesOwnRecord) {
  StoreRecords({20000, 12000, 500}, 0);
  // The record of 20000 is the one being played, so the mark has to move to this one. The pointer
  // is compared at the end, since the match must go on with this very record and not with a copy
  // of it.
  const MatchRecordPtr chosen = user->matchRecords[1];
  chosen->stage = 7;
  EXPECT_TRUE(Process(std::make_shared<NewCustomGameAction>(chosen)).isValid);

  EXPECT_EQ(Data().stage, 7);
  EXPECT_EQ(Data().score, 12000);
  // The stage begins at the record's score, so a continue after losing it goes back there.
  EXPECT_EQ(Data().lastScore, 12000);
  EXPECT_EQ(Data().GetGameState(), GameState::Playing);
  EXPECT_EQ(log->Names(), kStartEvents);
  const auto* score = log->Find<UpdateScoreEvent>();
  // The event counts up from 0 although the match begins at 12000.
  EXPECT_EQ(score->oldScore, 0);
  EXPECT_EQ(score->newScore, 12000);
  EXPECT_EQ(PlayingCount(), 1);
  EXPECT_EQ(user->PlayingMatchRecord(), chosen);
}

TEST_F(NewGameTest, CustomGameWithoutARecordIsAProgrammingError) {
  // The action is built without a record here, and the exception has to come out through Process.
  EXPECT_THROW(Process(std::make_shared<NewCustomGameAction>()), std::logic_error);
}

}  // namespace
}  // namespace Tundrel
