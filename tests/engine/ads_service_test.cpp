/*
 * Shows adverts through the desktop service in a test scene and checks who is paid, when and how
 * often. A closed video does not call its listeners directly: it posts a result, which a test
 * either runs with Deliver or takes out to run by hand, late or twice. Listeners are tied to the
 * life of an owner, so a result arriving after its owner's death pays nobody. The last test covers
 * the limits of the configuration fields.
 */
#include "engine/platform/desktop_ads_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/sprite_library.h"
#include "build_assets.h"
#include "engine/ui/button.h"
#include "engine_fixture.h"
#include "posted_actions.h"

namespace Engine {
namespace {

// An owner for listeners that can die in the middle of a test.
struct Owner {
  std::optional<Lifetime> life{std::in_place};
  // May be called only while life holds a value, so not after a test has reset it.
  LifeHandle Handle() const { return life->Handle(); }
};

class AdsTest : public Testing::EngineTest {
 protected:
  AdsTest() : sprites(kAssets / "sprites"), ads(*scenes, sprites, Config(), posted.Poster()) {}

  // At 60 frames per second these are 120 frames for a rewarded video, 60 for an interstitial and
  // 600 between interstitials, the numbers the tests step by.
  static AdsConfig Config() {
    AdsConfig config;
    config.rewardedSeconds = 2.0f;
    config.interstitialSeconds = 1.0f;
    config.interstitialIntervalSeconds = 10.0;
    return config;
  }
  // The listener keeps a reference to paid, so the count must outlive it.
  IAdsService::ListenerId Listen(const Owner& owner, int& paid) {
    return ads.AddRewardedVideoCompletedListener(owner.Handle(),
                                                 [&paid](const std::string&, const std::string&, double) { ++paid; });
  }
  // Runs the results handed over for the videos closed so far.
  void Deliver() { posted.RunArrived(); }

  // Declared before the service, whose constructor takes both the poster and the sprites.
  Testing::PostedActions posted;
  SpriteLibrary sprites;
  DesktopAdsService ads;
  Owner popup;
};

TEST_F(AdsTest, ACompletedVideoPaysItsListenerOnceOnTheMainThreadHandOver) {
  int paid = 0;
  Listen(popup, paid);
  ASSERT_TRUE(ads.IsRewardedVideoReady());
  ads.ShowRewardedVideo();
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_FALSE(ads.IsRewardedVideoReady()) << "one video at a time";
  ads.ShowRewardedVideo();  // a second press while it shows changes nothing

  ASSERT_TRUE(ads.Complete());
  EXPECT_EQ(paid, 0) << "the result travels through the hand-over, not inside Complete";
  EXPECT_TRUE(ads.ResultOnItsWay());
  // Taken out without being run, so the same result can be run twice below.
  std::vector<std::function<void()>> results = posted.Take(1);
  ASSERT_EQ(results.size(), 1u);
  results[0]();
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(ads.ResultOnItsWay());
  // A network that reports the same result twice pays nothing more.
  results[0]();
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(ads.ResultOnItsWay());
  EXPECT_EQ(ads.ListenerCount(), 0u);
  Frames(1);
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_TRUE(ads.IsRewardedVideoReady());
}

TEST_F(AdsTest, ASkippedVideoRemovesItsListenersSoALaterVideoElsewhereNeverPaysThem) {
  int giftPaid = 0;
  Listen(popup, giftPaid);
  ads.ShowRewardedVideo();
  ASSERT_TRUE(ads.Skip());
  Deliver();
  EXPECT_EQ(giftPaid, 0);
  // If the gift's listener stayed behind after the skip, the completed video below would pay it as
  // well.
  EXPECT_EQ(ads.ListenerCount(), 0u);

  Frames(1);
  Owner spin;
  int spinPaid = 0;
  Listen(spin, spinPaid);
  ads.ShowRewardedVideo();
  ads.Complete();
  Deliver();
  EXPECT_EQ(spinPaid, 1);
  EXPECT_EQ(giftPaid, 0);
}

TEST_F(AdsTest, AListenerAddedWhileAVideoShowsBelongsToThatVideo) {
  ads.ShowRewardedVideo();
  int paid = 0;
  // Added after the video was shown and still paid, so listeners are not fixed at the moment of
  // showing.
  Listen(popup, paid);
  ads.Complete();
  Deliver();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, ALateResultForAnOwnerThatDiedIsDropped) {
  int paid = 0;
  Listen(popup, paid);
  ads.ShowRewardedVideo();
  ads.Complete();
  std::vector<std::function<void()>> results = posted.Take(1);
  // The owner dies between the hand-over and the run, so its life has to be checked when the
  // result runs, not when it is posted.
  popup.life.reset();
  for (auto& result : results) result();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(ads.ListenerCount(), 0u);
}

TEST_F(AdsTest, ARemovedListenerIsNotPaid) {
  int paid = 0;
  const auto id = Listen(popup, paid);
  ads.RemoveRewardedVideoCompletedListener(id);
  ads.RemoveRewardedVideoCompletedListener(id);  // harmless
  ads.ShowRewardedVideo();
  ads.Complete();
  Deliver();
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, NoVideoIsShownWhileAdvertsAreNotReady) {
  ads.SetReady(false);
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  ads.ShowRewardedVideo();
  EXPECT_FALSE(ads.IsShowing());
  // With nothing showing, Complete and Skip report false instead of acting.
  EXPECT_FALSE(ads.Complete());
  EXPECT_FALSE(ads.Skip());
}

TEST_F(AdsTest, ThePanelCountsAsWatchedOnlyOnceItsCountdownHasRunOut) {
  int paid = 0;
  Listen(popup, paid);
  ads.ShowRewardedVideo();
  GameObject* panel = scenes->Persistent().Find(AdPanel::kObjectName);
  ASSERT_NE(panel, nullptr);
  // 119 frames are about 1.98 s; the next one completes the 2 s.
  Frames(119);  // 2 s less a frame
  EXPECT_FALSE(panel->GetComponent<AdPanel>()->Watched());
  Frames(1);
  EXPECT_TRUE(panel->GetComponent<AdPanel>()->Watched());
  EXPECT_TRUE(ads.IsShowing()) << "a watched video waits for the player to close it";
  // The same button closes the panel before and after the countdown; whether that pays depends on
  // Watched at the time of the click.
  ASSERT_TRUE(panel->FindInHierarchy("buttonCloseAd")->GetComponent<Button>()->Click());
  Deliver();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, ClosingThePanelEarlyIsASkip) {
  int paid = 0;
  Listen(popup, paid);
  ads.ShowRewardedVideo();
  // One second of the two, so the countdown is still running.
  Frames(60);
  scenes->Persistent().Find("buttonCloseAd")->GetComponent<Button>()->Click();
  Deliver();
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, InterstitialsKeepTheirIntervalAndCloseThemselves) {
  int closed = 0;
  auto onClosed = [&closed] { ++closed; };
  // -1 selects the configured interval of 10 s, which also counts from the start. The callback
  // runs even when no advert is shown, so a caller can rely on it to go on.
  ads.ShowInterstitial(-1, onClosed, "");
  EXPECT_FALSE(ads.IsShowing()) << "too soon after the start";
  EXPECT_EQ(closed, 1) << "a caller waiting for the close goes on";

  Frames(600);
  ads.ShowInterstitial(-1, onClosed, "pause");
  EXPECT_TRUE(ads.IsShowing());
  // One second is the configured length; the advert then closes without a click.
  Frames(60);
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_EQ(closed, 2);

  ads.ShowInterstitial(-1, onClosed, "");
  EXPECT_FALSE(ads.IsShowing()) << "the interval counts from the last close";
  ads.ShowInterstitial(0, onClosed, "");
  EXPECT_TRUE(ads.IsShowing()) << "a caller's interval replaces the configured one";
}

TEST(AdsConfigTest, RefusesFieldsOutsideTheirLimitsNamingTheFileAndField) {
  const nlohmann::json good = {{"rewardedSeconds", 5}, {"interstitialSeconds", 3}, {"interstitialIntervalSeconds", 0}};
  EXPECT_FLOAT_EQ(AdsConfig::FromJson(good, "ads.json").rewardedSeconds, 5.0f);
  struct Case {
    const char* field;
    nlohmann::json value;
  };
  // Zero and 61 are out of range for the video length, "3" is a string where a number is needed,
  // and null does not count as a missing field to be filled in. An interval of 0 is valid, as the
  // good configuration shows, but -1 is not.
  const Case cases[] = {{"rewardedSeconds", 0},          {"rewardedSeconds", 61},
                        {"interstitialSeconds", "3"},     {"interstitialIntervalSeconds", -1},
                        {"interstitialIntervalSeconds", nullptr}};
  for (const Case& c : cases) {
    nlohmann::json bad = good;
    // One field is spoiled at a time, so the message has to name exactly that one.
    bad[c.field] = c.value;
    SCOPED_TRACE(bad.dump());
    try {
      AdsConfig::FromJson(bad, "ads.json");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("ads.json: field \"") + c.field + "\""), std::string::npos)
          << error.what();
    }
  }
  nlohmann::json missing = good;
  missing.erase("interstitialSeconds");
  EXPECT_THROW(AdsConfig::FromJson(missing, "ads.json"), std::runtime_error);
}

}  // namespace
}  // namespace Engine
