/*
 * Follows a stage reward chest from being shown closed, through opening, to the claim that pays it
 * out. The popup reads the next chest from the configuration when shown, so tests edit the config
 * or profile before Show and compute their expected amounts with GetNextReward. After that, time
 * is advanced in steps placed just before and after the moments when buttons, cells and icons
 * change. Payment is checked against the saved profile before any frame runs, because the
 * animation merely follows the credit.
 */
#include "menus/stage_reward_popup_ui.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/stage_reward_item_ui.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

class StageRewardTest : public Testing::PopupTest {
 protected:
  StageRewardTest() : popup(BuildStageRewardPopup(canvas, kit)) {
    profile->maxStage = 1000;  // every configured chest is in reach unless a test says otherwise
  }
  // Chests that hold some of every kind (the shipped first chest holds no rockets).
  void GiveEveryKind() {
    // Raises small amounts without lowering larger ones: 0 becomes 2, while 5 stays 5. Call it
    // before Show, and before copying an expected reward.
    for (LevelRewardConfig& reward : config->levelRewardConfigs) reward.numRocket = std::max(reward.numRocket, 2);
  }
  std::string Cell(std::size_t i) { return popup._items.at(i)->_texts.at(0)->GetText(); }
  // Finds inactive objects too, which is how a hidden one can be reported as false. The name must
  // exist, as the result is dereferenced unchecked.
  bool Shown(const char* name) { return popup.Owner().FindInHierarchy(name)->ActiveSelf(); }
  int Stock(const UserData& user, PowerupType type) {
    // Looks up with find because user is const and a kind never owned may have no entry, which
    // counts as zero.
    const auto found = user.powerupQuantities.find(type);
    return found == user.powerupQuantities.end() ? 0 : found->second;
  }

  StageRewardPopupUI& popup;
};

TEST_F(StageRewardTest, OpensClosedWithTheNextChestsAmountsAndLaysTheCellsOutOnOpen) {
  GiveEveryKind();
  const LevelRewardConfig expected = config->GetNextReward(0);
  popup.Show();
  EXPECT_EQ(popup.RewardConfig().stage, expected.stage);
  EXPECT_EQ(Cell(0), std::to_string(expected.numCoin));
  EXPECT_EQ(Cell(1), std::to_string(expected.numChangeColor));
  EXPECT_EQ(Cell(2), std::to_string(expected.numRocket));
  EXPECT_TRUE(Shown("imgChestClose"));
  EXPECT_FALSE(Shown("imgChestOpen"));
  EXPECT_TRUE(Shown("buttonOpen"));
  EXPECT_FALSE(Shown("buttonClaim"));
  // Cells start at zero scale, so their amounts are already set but invisible until the chest
  // opens.
  EXPECT_EQ(popup._items[0]->Owner().LocalScale().x, 0.0f);
  EXPECT_EQ(popup._bankrollUI->Alpha(), 0.0f);
  Seconds(1.0);  // the panel springs up for 0.5 s, then the counters fade in for 0.5 s
  EXPECT_NEAR(popup._bankrollUI->Alpha(), 1.0f, 1e-3f);

  ASSERT_TRUE(Press(popup.Owner(), "buttonOpen"));
  // Together with the 0.05 s step below, this pins the claim button's appearance between 2.25 s
  // and 2.3 s after the press.
  Seconds(2.25);
  EXPECT_FALSE(Shown("buttonClaim"));
  // One signal for each cell that comes out; a chest without rockets gives two.
  EXPECT_EQ(signals.chestOpen, 3);
  Seconds(0.05);  // 2.3 s after the press
  EXPECT_TRUE(Shown("buttonClaim"));
  EXPECT_TRUE(Shown("imgChestOpen"));
  EXPECT_FALSE(Shown("imgChestClose"));
  for (std::size_t i = 0; i < 3; ++i) {
    Engine::Testing::ExpectNear(popup._items[i]->Owner().Position(), popup._markerOuts[i]->Position(), 1e-3f);
    EXPECT_NEAR(popup._items[i]->Owner().LocalScale().x, 0.9f, 1e-4f);
  }
}

TEST_F(StageRewardTest, ClaimingCreditsExactlyOnceAndSavesBeforeAnythingMoves) {
  GiveEveryKind();
  // Coins and rockets start above zero, so a claim that overwrote the balance instead of adding to
  // it would be caught.
  profile->coin = 3;
  profile->powerupQuantities[PowerupType::ChangeColor] = 0;
  profile->powerupQuantities[PowerupType::Rocket] = 2;
  const LevelRewardConfig reward = config->GetNextReward(0);
  popup.Show();
  popup.OnOpenPressed();
  Seconds(2.5);
  ASSERT_TRUE(Press(popup.Owner(), "buttonClaim"));
  // Read back as the next run would, before a single frame has run.
  const std::shared_ptr<UserData> stored = Stored();
  EXPECT_EQ(stored->coin, 3 + reward.numCoin);
  EXPECT_EQ(Stock(*stored, PowerupType::ChangeColor), reward.numChangeColor);
  EXPECT_EQ(Stock(*stored, PowerupType::Rocket), 2 + reward.numRocket);
  EXPECT_EQ(stored->lastReceivedRewardStage, reward.stage);
  // Calls the handler directly, since the button may no longer take a press; the claim itself has
  // to refuse the repeat.
  popup.OnClaimRequest();
  EXPECT_EQ(profile->coin, 3 + reward.numCoin) << "a second claim of the same chest pays nothing";

  // Coin, change colour, rocket: each counter is told as its icon lands (0.25 s + 0.5 s, …).
  Seconds(0.7);
  EXPECT_EQ(signals.bankroll, 0);
  EXPECT_NE(popup.Owner().FindInHierarchy("rewardCoinIconFlying"), nullptr);
  Seconds(0.1);
  EXPECT_EQ(signals.bankroll, 1);
  // Now 1.3 s after the claim: the other two icons have landed, in cell order.
  Seconds(0.5);
  EXPECT_EQ(signals.items, (std::vector<PowerupType>{PowerupType::ChangeColor, PowerupType::Rocket}));
  EXPECT_TRUE(popup.IsShown());
  // Running from 1.3 s, 1.2 reaches the hide at 2.5 s, 0.5 covers the shrinking and 0.05 is
  // margin.
  Seconds(1.2 + 0.5 + 0.05);  // hides at 2.5 s, the panel shrinks for 0.5 s
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(popup.Owner().FindInHierarchy("rewardRocketIconFlying"), nullptr);
}

TEST_F(StageRewardTest, AChestNotReachedOrClaimedMeanwhileIsRefusedChangingNothing) {
  const LevelRewardConfig reward = config->GetNextReward(0);
  struct Case {
    const char* why;
    std::function<void()> change;  // after the chest was shown and opened
  };
  // Both changes happen after the chest was opened, so the claim has to check the profile again
  // instead of relying on what Show saw. The first leaves the player one stage short.
  const Case cases[] = {
      {"its stage is not reached", [this, &reward] { profile->maxStage = reward.stage - 1; }},
      {"it was claimed meanwhile", [this, &reward] { profile->lastReceivedRewardStage = reward.stage; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cases share one profile and popup, so the state the previous case changed is put back
    // and saved first.
    profile->maxStage = 1000;
    profile->lastReceivedRewardStage = 0;
    profile->coin = 7;
    profile->Save();
    popup.Show();
    popup.OnOpenPressed();
    Seconds(2.5);
    c.change();
    // Copied after the change, so the comparison isolates what the refused claim itself does.
    const UserData before = *profile;
    EXPECT_FALSE(popup.OnClaimRequest());
    EXPECT_EQ(profile->coin, 7);
    EXPECT_EQ(profile->powerupQuantities, before.powerupQuantities);
    EXPECT_EQ(profile->lastReceivedRewardStage, before.lastReceivedRewardStage);
    EXPECT_EQ(Stored()->coin, 7);
    // A refused chest is gone within 0.6 s, whereas a paid one stays for 2.5 s while its icons
    // fly.
    Seconds(0.6);
    EXPECT_FALSE(popup.IsShown()) << "the refused chest closes rather than wait for a claim";
    EXPECT_EQ(signals.bankroll, 0);
  }
}

// A chest shows and flies only what it gives: without rockets, two cells centred on the markers
// and no rocket flying.
TEST_F(StageRewardTest, AChestWithNoneOfAKindShowsAndFliesOnlyWhatItGives) {
  for (LevelRewardConfig& reward : config->levelRewardConfigs) reward.numRocket = 0;
  popup.Show();
  EXPECT_FALSE(popup._items[2]->Owner().ActiveSelf());
  Seconds(1.0);
  popup.OnOpenPressed();
  Seconds(2.5);
  EXPECT_EQ(signals.chestOpen, 2);
  const Engine::Vector3 m0 = popup._markerOuts[0]->Position();
  const Engine::Vector3 m1 = popup._markerOuts[1]->Position();
  const Engine::Vector3 m2 = popup._markerOuts[2]->Position();
  // Two cells sit midway between neighbouring markers. With markers at x = -100, 0 and 100, for
  // example, they would stand at -50 and 50, still centred as a pair.
  Engine::Testing::ExpectNear(popup._items[0]->Owner().Position(), (m0 + m1) * 0.5f, 1e-3f);
  Engine::Testing::ExpectNear(popup._items[1]->Owner().Position(), (m1 + m2) * 0.5f, 1e-3f);
  ASSERT_TRUE(Press(popup.Owner(), "buttonClaim"));
  // At 0.8 s the coin has landed but the colour change is still flying, so a rocket icon would be
  // expected about now if one had been launched.
  Seconds(0.8);
  EXPECT_EQ(popup.Owner().FindInHierarchy("rewardRocketIconFlying"), nullptr);
  EXPECT_NE(popup.Owner().FindInHierarchy("rewardChangeColorIconFlying"), nullptr);
  // Lets the claim finish and the popup hide before it is shown again.
  Seconds(3.0);
  // A chest that holds rockets again shows their cell.
  for (std::size_t i = 0; i < config->levelRewardConfigs.size(); ++i) config->levelRewardConfigs[i].numRocket = 1;
  popup.Show();
  EXPECT_TRUE(popup._items[2]->Owner().ActiveSelf());
}

TEST_F(StageRewardTest, ShowingAgainAfterAClaimOffersTheNextChestClosed) {
  popup.Show();
  popup.OnOpenPressed();
  Seconds(2.5);
  popup.OnClaimRequest();
  // Longer than the roughly 3 s a paid claim takes to hide and shrink, so Show starts from a
  // closed popup.
  Seconds(3.5);
  // Looked up after the claim, when lastReceivedRewardStage has already moved on to the chest just
  // paid.
  const LevelRewardConfig next = config->GetNextReward(profile->lastReceivedRewardStage);
  popup.Show();
  EXPECT_EQ(popup.RewardConfig().stage, next.stage);
  EXPECT_EQ(Cell(0), std::to_string(next.numCoin));
  EXPECT_EQ(Cell(2), std::to_string(next.numRocket));
  EXPECT_TRUE(Shown("imgChestClose"));
  EXPECT_TRUE(Shown("buttonOpen"));
  EXPECT_FALSE(Shown("buttonClaim"));
  // The chest picture must be back at full size and the cells at zero; nothing of the previous
  // opening may carry over.
  EXPECT_NEAR(popup._imgChestClose->Owner().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(popup._items[1]->Owner().LocalScale().x, 0.0f);
}

}  // namespace
}  // namespace Tundrel
