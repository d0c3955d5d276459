#include "rules/gift_checks.h"

#include <gtest/gtest.h>

#include "rules/board_rules.h"
#include "rules/events.h"
#include "rules/stage_rules.h"
#include "rules/tap_rules.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

class GiftTest : public Testing::RulesTest {
 protected:
  GiftTest() {
    hub.EnqueueEndTurn(std::make_shared<CheckShowRandomGiftAction>());
    config->randomRewardConfig.stageUnlock = 0;
    config->randomRewardConfig.requireEndTurn = 5;
    config->randomRewardConfig.ratePerStage = 1.0f;
  }

  // A turn that changes the match without touching the board.
  void ChangingTurn() { Process(std::make_shared<UpdateScoreCommand>(0)); }
  int Gifts() const { return log->Count<ShowRandomGiftEvent>(); }
};

TEST_F(GiftTest, TheGiftIsRolledAtTheRequiredChangingTurnOnly) {
  Testing::SetBoard(Data(), {"0011"});
  for (int turn = 1; turn <= 4; ++turn) {
    ChangingTurn();
    // Moving the highlight between two groups changes nothing and does not count.
    Process(std::make_shared<TapOnTileAction>(TilePos(turn % 2 == 0 ? 0 : 2, 0)));
  }
  EXPECT_EQ(Data().turn, 4);
  EXPECT_EQ(Gifts(), 0);
  EXPECT_FALSE(Data().isShowRandomGift);
  ChangingTurn();
  EXPECT_EQ(Gifts(), 1);
  EXPECT_TRUE(Data().isShowRandomGift);
  for (int turn = 0; turn < 10; ++turn) ChangingTurn();
  EXPECT_EQ(Gifts(), 1);
}

TEST_F(GiftTest, AnOfferedGiftStaysOnOfferUntilItsOfferIsEnded) {
  for (const float rate : {0.0f, 1.0f}) {
    Data().isShowRandomGift = false;
    Data().isRandomGiftOnOffer = false;
    Data().turn = 4;
    // A draw of exactly 0 is all that a rate of 0 lets through: practically never.
    config->randomRewardConfig.ratePerStage = rate;
    ChangingTurn();
    EXPECT_TRUE(Data().isShowRandomGift) << rate;
    EXPECT_EQ(Data().isRandomGiftOnOffer, rate > 0.0f) << rate;
  }
  EXPECT_TRUE(Process(std::make_shared<EndRandomGiftOfferCommand>()).isValid);
  EXPECT_FALSE(Data().isRandomGiftOnOffer);
  EXPECT_FALSE(Process(std::make_shared<EndRandomGiftOfferCommand>()).isValid) << "nothing left to end";
}

TEST_F(GiftTest, GiftsUnlockOnTheFirstChangingTurnAtTheConfiguredStage) {
  config->randomRewardConfig.stageUnlock = 3;
  config->randomRewardConfig.requireEndTurn = 1;
  Data().stage = 2;
  ChangingTurn();
  EXPECT_FALSE(user->unlockedRandomGift);
  EXPECT_EQ(Gifts(), 0);

  Process(std::make_shared<NewStateCommand>(true));
  EXPECT_EQ(Data().stage, 3);
  EXPECT_TRUE(user->unlockedRandomGift);
  EXPECT_TRUE(UserData::LoadOrCreate()->unlockedRandomGift);
  // The new stage's own turn was the first: turn 1 is the required one.
  EXPECT_EQ(Data().turn, 1);
  EXPECT_EQ(Gifts(), 1);
}

// The paths on which the counter is already past the required turn when gifts unlock: a match
// loaded with a profile that had lost its unlock (a fresh profile after damage), and a required
// turn of 0, which no counted turn equals. Each still rolls once, at its first turn.
TEST_F(GiftTest, AMatchPastTheRequiredTurnWhenGiftsUnlockStillRollsOnce) {
  for (const int requireEndTurn : {5, 0}) {
    log->events.clear();
    config->randomRewardConfig.stageUnlock = 2;
    config->randomRewardConfig.requireEndTurn = requireEndTurn;
    user->unlockedRandomGift = false;
    Data().stage = 4;
    Data().turn = requireEndTurn == 0 ? 0 : 12;
    Data().isShowRandomGift = false;
    ChangingTurn();
    EXPECT_TRUE(user->unlockedRandomGift);
    EXPECT_EQ(Gifts(), 1) << requireEndTurn;
    ChangingTurn();
    EXPECT_EQ(Gifts(), 1) << requireEndTurn;
  }
}

TEST_F(GiftTest, ARateOfZeroSpendsTheOneRollOfTheMatch) {
  config->randomRewardConfig.ratePerStage = 0.0f;
  for (int turn = 0; turn < 5; ++turn) ChangingTurn();
  EXPECT_TRUE(Data().isShowRandomGift);
  config->randomRewardConfig.ratePerStage = 1.0f;
  Process(std::make_shared<NewStateCommand>(true));
  EXPECT_EQ(Data().turn, 1);
  for (int turn = 0; turn < 6; ++turn) ChangingTurn();
  EXPECT_EQ(Gifts(), 0) << "no second roll in a later stage";
}

TEST_F(GiftTest, TheChestIsOfferedAtEveryStageSetUpUntilClaimed) {
  config->levelRewardConfigs = {{2, 50, 1, 1}, {6, 80, 2, 2}};
  struct Case {
    int stage;
    int lastReceivedRewardStage;
    bool offered;
  };
  for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{3, 0, true}, Case{3, 2, false}, Case{6, 2, true},
                        Case{7, 6, false}, Case{16, 6, true}}) {
    log->events.clear();
    Data().stage = c.stage;
    user->lastReceivedRewardStage = c.lastReceivedRewardStage;
    Process(std::make_shared<CheckShowChestAction>());
    EXPECT_EQ(log->Count<ShowChestEvent>(), c.offered ? 1 : 0) << c.stage << " after " << c.lastReceivedRewardStage;
  }
}

}  // namespace
}  // namespace Tundrel
