/*
 * Tests the two level-up popups: the choice among three boxes, and the coin reward that can be
 * taken plainly or raised by watching a video. A video's outcome takes a detour: Complete or Skip
 * posts it, and the popup hears of it when the posted calls are run. Payment tests therefore
 * compare the live profile, the copy read back by Stored() and the signals sent to the display.
 * Buttons are pressed by name, while direct calls to the popup's methods get past disabled buttons
 * to check its own guards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "menus/level_up_choose_reward_popup_ui.h"
#include "menus/level_up_reward_popup_ui.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

// The copies of a coin in flight under `object` (named after their picture with "Flying").
int FlyingCopies(const Engine::GameObject& object) {
  // The length check must come first: for a name shorter than six characters the unsigned size() -
  // 6 would wrap round and compare would throw. The object itself counts too, and the recursion
  // adds its whole subtree.
  const std::string& name = object.Name();
  int count = name.size() >= 6 && name.compare(name.size() - 6, 6, "Flying") == 0 ? 1 : 0;
  for (const auto& child : object.Children()) count += FlyingCopies(*child);
  return count;
}

class ChooseRewardTest : public Testing::PopupTest {
 protected:
  ChooseRewardTest() : popup(BuildLevelUpChooseRewardPopup(canvas, kit)) {}
  Engine::GameObject& Gift(int i) { return *popup._gifts[static_cast<std::size_t>(i)].transform.Get(); }
  float GiftAlpha(int i) { return popup._gifts[static_cast<std::size_t>(i)].group->Alpha(); }

  LevelUpChooseRewardPopupUI& popup;
};

TEST_F(ChooseRewardTest, BoxesDropInOneAfterAnotherThenTheTextsFadeIn) {
  int chosen = 0;
  popup.Show([&chosen] { ++chosen; });
  ASSERT_EQ(popup._gifts.size(), 3u);
  // Read before any time passes: Show must itself place the boxes at the top and make them
  // transparent, or they would flash at their resting place for a frame.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Gift(i).Position().y, LevelUpChooseRewardPopupUI::kDropHeight, 1e-4f);
    EXPECT_EQ(GiftAlpha(i), 0.0f);
  }
  EXPECT_EQ(popup._texts[0]->Opacity(), 0.0f);

  Seconds(1.0);  // the first box has landed, the second is half way, the third just sets off
  EXPECT_NEAR(Gift(0).Position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(GiftAlpha(0), 1.0f, 1e-3f);
  EXPECT_GT(Gift(1).Position().y, 0.1f);
  EXPECT_NEAR(Gift(2).Position().y, LevelUpChooseRewardPopupUI::kDropHeight, 1e-4f);
  // Already 3 although the third box is still at the top, so the signal marks the start of a fall,
  // not the landing. The count is still 3 once every box is down.
  EXPECT_EQ(signals.giftFall, 3);
  EXPECT_EQ(popup._texts[0]->Opacity(), 0.0f);

  Seconds(0.5);  // 1.5 s: every box down, the texts fully in (they start at 1.25 s for 0.25 s)
  EXPECT_NEAR(Gift(2).Position().y, 0.0f, 1e-3f);
  EXPECT_EQ(signals.giftFall, 3);
  EXPECT_NEAR(popup._texts[1]->Opacity(), 1.0f, 1e-3f);
  EXPECT_NEAR(popup._imgCover->Opacity(), 0.7f, 1e-3f);

  ASSERT_TRUE(Press(popup.Owner(), "gift1"));
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(signals.giftOpen, 1);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_FALSE(Press(popup.Owner(), "gift2")) << "a closed popup takes no second pick";
  EXPECT_EQ(chosen, 1);
}

TEST_F(ChooseRewardTest, ShowingAgainRocksTheBoxesOnceNotTwice) {
  popup.Show(nullptr);
  Seconds(0.7);
  // Picks a box, which closes the popup, and shows it again with no frame in between, so tweens
  // left from the first showing would still be alive.
  popup.OnGiftPressed();
  popup.Show(nullptr);
  // One rocking tween swings between 0 and -10 degrees; two stacked ones would fight.
  float lowest = 0.0f;
  // Samples each frame, because two tweens fighting over the angle could look right at a single
  // moment. The angle may not rise above 0, and the lowest one must come within 0.1 of -10.
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    lowest = std::min(lowest, Gift(0).LocalRotation());
    EXPECT_LE(Gift(0).LocalRotation(), 1e-3f);
  }
  EXPECT_NEAR(lowest, -10.0f, 0.1f);
}

class RewardTest : public Testing::PopupTest {
 protected:
  // The fixed seed makes the amounts drawn by later Show calls the same on each run.
  RewardTest() : popup(BuildLevelUpRewardPopup(canvas, kit)) { Engine::Random::Seed(11); }
  std::string Text(const std::vector<Engine::Handle<Engine::Text>>& texts) { return texts.at(0)->GetText(); }
  Engine::GameObject& Root() { return popup.Owner(); }

  LevelUpRewardPopupUI& popup;
};

TEST_F(RewardTest, TakingPaysTheDrawnAmountOnceAndSavesBeforeTheFlight) {
  profile->coin = 7;
  popup.Show();
  // Gives the amount drawn for this showing; the labels checked below must all agree with it.
  const int drawn = popup.RandomCoin();
  EXPECT_NE(std::find(config->randomRewardConfig.coins.begin(), config->randomRewardConfig.coins.end(), drawn),
            config->randomRewardConfig.coins.end());
  EXPECT_EQ(Text(popup._textTopCoins), std::to_string(drawn));
  EXPECT_EQ(Text(popup._textCoins), std::to_string(drawn));
  EXPECT_EQ(Text(popup._textMaxCoins), std::to_string(config->randomRewardConfig.maxCoin));
  EXPECT_EQ(Text(popup._textX2Coins), std::to_string(2 * drawn));
  Seconds(0.5);

  ASSERT_TRUE(Press(Root(), "buttonX1"));
  EXPECT_EQ(profile->coin, 7 + drawn);
  EXPECT_EQ(Stored()->coin, 7 + drawn) << "saved at the press";
  EXPECT_FALSE(Interactable(Root(), "buttonX1"));
  EXPECT_FALSE(Interactable(Root(), "buttonX2"));
  // Called directly, past the disabled buttons: the popup itself has to remember that it has paid.
  popup.OnReceiveReward();
  popup.OnReceiveX2Reward();
  EXPECT_EQ(profile->coin, 7 + drawn);

  // The display is told once the four coins have flown (1.45 s), the popup closes a second later.
  Seconds(1.4);
  EXPECT_EQ(signals.bankroll, 0);
  EXPECT_EQ(FlyingCopies(Root()), 1) << "the first three coins have landed, the fourth still flies";
  Seconds(0.1);
  EXPECT_EQ(signals.bankroll, 1);
  EXPECT_EQ(FlyingCopies(Root()), 0) << "each copy is gone after its flight";
  Seconds(1.0 + 0.5 + 0.05);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(profile->currentRandomStep, 0) << "taking the plain amount never moves the bar";
}

TEST_F(RewardTest, TheCallersRecordOfThePaymentReachesTheDiskInTheSameWriteOnce) {
  // Both rounds share one fixture, so the balance is read again at the start of each and the
  // checks compare against it, not against fixed amounts.
  for (const bool video : {false, true}) {
    SCOPED_TRACE(video ? "video" : "take");
    const int before = profile->coin;
    int paid = 0;
    popup.Show([&] {
      ++paid;
      // Inside the payment's write: the coins are not on disk yet, and this joins them.
      EXPECT_EQ(Stored()->coin, before);
      Engine::Files::WriteAtomic(data / "record", std::to_string(profile->coin));
    });
    Seconds(0.5);
    if (video) {
      ASSERT_TRUE(Press(Root(), "buttonX2"));
      ASSERT_TRUE(ads->Complete());
      posted.RunArrived();
    } else {
      ASSERT_TRUE(Press(Root(), "buttonX1"));
    }
    EXPECT_EQ(paid, 1);
    EXPECT_GT(Stored()->coin, before);
    // The record was written from the live balance inside the callback. Its equality with the
    // saved balance shows that the coins had been added to the profile before the callback ran,
    // though they were not yet on disk.
    EXPECT_EQ(Engine::Files::ReadAll(data / "record"), std::to_string(Stored()->coin));
    popup.OnReceiveReward();
    Seconds(3.0);
    EXPECT_EQ(paid, 1);
  }
}

TEST_F(RewardTest, EachCompletedVideoDoublesTheAmountAndTheFifthPaysTheMaximum) {
  const int maxCoin = config->randomRewardConfig.maxCoin;
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(profile->currentRandomStep, step);
    popup.Show();
    EXPECT_NEAR(popup._sliderProgress->Value(), static_cast<float>(step) / 5.0f, 1e-5f);
    // Steps 0 to 3 pay twice the drawn amount; step 4, the fifth video, pays the maximum instead
    // and sets the step back to 0. The bar shows step / 5, so it runs 0, 0.2, 0.4, 0.6, 0.8.
    const int expected = step == 4 ? maxCoin : 2 * popup.RandomCoin();
    EXPECT_EQ(Text(popup._textX2Coins), std::to_string(expected));
    const int before = profile->coin;
    ASSERT_TRUE(Press(Root(), "buttonX2"));
    ASSERT_TRUE(ads->Complete());
    posted.RunArrived();
    EXPECT_EQ(profile->coin, before + expected);
    EXPECT_EQ(Stored()->coin, before + expected);
    // Long enough for the coin flight and the closing to finish before the next round shows the
    // popup again.
    Seconds(3.0);
    EXPECT_FALSE(popup.IsShown());
  }
  EXPECT_EQ(profile->currentRandomStep, 0);
  popup.Show();
  EXPECT_EQ(popup._sliderProgress->Value(), 0.0f);
}

TEST_F(RewardTest, AVideoResultPaysOnceHoweverItArrives) {
  popup.Show();
  const int drawn = popup.RandomCoin();
  ASSERT_TRUE(Press(Root(), "buttonX2"));
  ads->Complete();
  // Take removes the posted result without running it, so the test can deliver it later, and more
  // than once.
  std::vector<std::function<void()>> results = posted.Take();
  ASSERT_EQ(results.size(), 1u);
  // The result is late: the player took the plain amount in the meantime, and the popup closed.
  ASSERT_TRUE(Press(Root(), "buttonX1"));
  Seconds(3.0);
  ASSERT_FALSE(popup.IsShown());
  results[0]();
  results[0]();  // and a network that reports twice
  EXPECT_EQ(profile->coin, drawn);
  EXPECT_EQ(profile->currentRandomStep, 0);
}

TEST_F(RewardTest, ASkippedVideoPaysNothingLeavesTheButtonsAndCannotBePaidLater) {
  popup.Show();
  const int drawn = popup.RandomCoin();
  ASSERT_TRUE(Press(Root(), "buttonX2"));
  ads->Skip();
  posted.RunArrived();
  EXPECT_EQ(profile->coin, 0);
  EXPECT_TRUE(Interactable(Root(), "buttonX1"));
  Frames(1);
  EXPECT_TRUE(Interactable(Root(), "buttonX2"));

  // A video watched elsewhere (the lucky spin) reaches only its own listener.
  Engine::Lifetime spin;
  int spinPaid = 0;
  ads->AddRewardedVideoCompletedListener(spin.Handle(), [&](const std::string&, const std::string&, double) { ++spinPaid; });
  ads->ShowRewardedVideo();
  ads->Complete();
  posted.RunArrived();
  EXPECT_EQ(spinPaid, 1);
  EXPECT_EQ(profile->coin, 0);
  ASSERT_TRUE(Press(Root(), "buttonX1"));
  EXPECT_EQ(profile->coin, drawn);
}

TEST_F(RewardTest, WithNoVideoReadyTheVideoButtonIsOffAndDoesNothing) {
  ads->SetReady(false);
  popup.Show();
  EXPECT_FALSE(Interactable(Root(), "buttonX2"));
  EXPECT_TRUE(Interactable(Root(), "buttonX1"));
  popup.OnReceiveX2Reward();
  EXPECT_FALSE(ads->IsShowing());
  // A listener left behind here would wait for the next video shown for some other purpose and be
  // paid by it.
  EXPECT_EQ(ads->ListenerCount(), 0u);
}

TEST_F(RewardTest, PressingTheVideoButtonTwiceWaitsWithOneListener) {
  popup.Show();
  popup.OnReceiveX2Reward();
  ads->Skip();
  posted.RunArrived();
  Frames(1);
  popup.OnReceiveX2Reward();
  popup.OnReceiveX2Reward();  // the panel shows: the second press asks for nothing more
  // One listener also shows that the wait from the skipped video is gone. A second one could pay
  // twice, which the exact 2 * drawn below rules out.
  EXPECT_EQ(ads->ListenerCount(), 1u);
  ads->Complete();
  posted.RunArrived();
  EXPECT_EQ(profile->coin, 2 * popup.RandomCoin());
  EXPECT_EQ(profile->currentRandomStep, 1);
}

}  // namespace
}  // namespace Tundrel
