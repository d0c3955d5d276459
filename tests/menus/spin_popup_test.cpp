/*
 * Tests the prize wheel: paying for a spin with a video, crediting the prize, resting between
 * spins, and refusing bad segment data. Two kinds of time are in play: the device clock, frozen at
 * kNow and moved with Advance, decides how much rest is left on opening, while Seconds runs the
 * frames behind the animations and the countdown text. A spin goes from the button through the ad
 * to the posted result, and only then is there a prize to check. Tests that reopen the popup close
 * it and run its fade first.
 */
#include "menus/spin_popup_ui.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/ui/text.h"
#include "menus/spin_popup_builder.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;
// Has to equal waitTimeBeforeNextSpin in EightSegments; the expected countdowns are worked out
// from it.
constexpr std::int64_t kRest = 600;

// Eight segments give a step of 360 / 8 = 45 degrees. The prizes are coins or colour changes, so a
// test can cover both outcomes by looking at two balances.
SpinConfig EightSegments() {
  return SpinConfig::FromJson(nlohmann::json::parse(R"({"waitTimeBeforeNextSpin": 600, "items": [
      {"reward": "Coin", "quantity": 10, "sprite": "coin"},
      {"reward": "ChangeColor", "quantity": 1, "sprite": "powerup_change_color"},
      {"reward": "Coin", "quantity": 20, "sprite": "coin"}, {"reward": "Coin", "quantity": 5, "sprite": "coin"},
      {"reward": "ChangeColor", "quantity": 2, "sprite": "powerup_change_color"},
      {"reward": "Coin", "quantity": 50, "sprite": "coin"}, {"reward": "Coin", "quantity": 15, "sprite": "coin"},
      {"reward": "ChangeColor", "quantity": 3, "sprite": "powerup_change_color"}]})"),
                              "spin.json");
}

class SpinPopupTest : public Testing::PopupTest {
 protected:
  SpinPopupTest() : spin(EightSegments()), popup(BuildSpinPopup(kit, canvas, spin)) {
    Engine::Clock::Device().Freeze(kNow);
  }
  // Device() is reached through a static call and outlives the fixture, so the frozen time must be
  // undone or it would leak into later tests.
  ~SpinPopupTest() override { Engine::Clock::Device().Reset(); }

  void Open() { popup.Show([this] { ++closed; }); }
  Engine::Button& SpinButton() { return *popup._buttonSpin.Get(); }
  bool ButtonShown() { return SpinButton().Owner().ActiveSelf(); }
  const std::string& Countdown() { return popup._textCountdowns[0]->GetText(); }
  // Presses spin and watches the video to the end.
  void SpinWithVideo() {
    // A failing ASSERT leaves only this helper, not the calling test, so later expectations there
    // may fail as a consequence.
    ASSERT_TRUE(SpinButton().Click());
    ASSERT_TRUE(ads->Complete());
    // The ad's outcome arrives as posted work. Running it here lets callers check the credit
    // before any frame has passed.
    posted.RunArrived();
  }

  // Keep this declared before popup, whose initialiser takes spin.
  SpinConfig spin;
  SpinPopupUI& popup;
  int closed = 0;
};

TEST_F(SpinPopupTest, AVideoPaysForASpinWhosePrizeIsCreditedBeforeTheWheelTurnsAndStopsAtThePointer) {
  // With both balances at zero, their sum after the spin equals the prize quantity whichever kind
  // was won.
  profile->coin = 0;
  profile->powerupQuantities[PowerupType::ChangeColor] = 0;
  Open();
  EXPECT_FLOAT_EQ(popup.StepAngle(), 45.0f);
  EXPECT_TRUE(ButtonShown()) << "a new profile spins at once";
  SpinWithVideo();
  // The test does not choose the winner, so everything below is computed from LastIndex. It is -1
  // while no spin has been made.
  ASSERT_GE(popup.LastIndex(), 0);
  const SpinItem& prize = spin.items[static_cast<std::size_t>(popup.LastIndex())];
  const auto stored = Stored();
  EXPECT_EQ(stored->coin + stored->powerupQuantities[PowerupType::ChangeColor], prize.quantity);
  EXPECT_EQ(stored->lastSpinTime, kNow);
  Frames(1);
  EXPECT_FALSE(SpinButton().Interactable()) << "while the wheel turns";

  Seconds(4.1);
  const float angle = popup._tfSpin->LocalRotation();
  // The wheel stops at the middle of the segment: index 2 gives 45 * 2.5 = 112.5 degrees.
  const float expected = 45.0f * (static_cast<float>(popup.LastIndex()) + 0.5f);
  // fmod keeps the sign of its argument, so the added turn and second fmod bring the angle into 0
  // to 360: -247.5 becomes 112.5.
  EXPECT_NEAR(std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f), expected, 0.01f);
  Seconds(1.5);  // the icon waits 0.5 s, then flies for 1 s
  // A coin prize raises the bankroll signal; a colour change updates the text checked below, which
  // equals the quantity because the stock began at zero.
  EXPECT_EQ(signals.bankroll, prize.reward == SpinReward::Coin ? 1 : 0);
  if (prize.reward == SpinReward::ChangeColor) {
    EXPECT_EQ(popup._textPowerups[0]->GetText(), std::to_string(prize.quantity)) << "updated once the icon landed";
  }
  EXPECT_FALSE(ButtonShown()) << "the wheel rests now";
  EXPECT_TRUE(popup.CountingDown());
}

TEST_F(SpinPopupTest, TheRestCountsDownFromTheStoredTimeAndTheButtonComesBackASecondAfterZero) {
  // 597 of the 600 seconds have passed, leaving 3. The text starts at 3 - 1 = 2, reaches 00:00
  // after two seconds, and the button returns on the third.
  profile->lastSpinTime = kNow - (kRest - 3);
  Open();
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(Countdown(), "00:02") << "the first text is already one second less";
  Seconds(2.0);
  EXPECT_EQ(Countdown(), "00:00");
  EXPECT_FALSE(ButtonShown());
  Seconds(1.0);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(popup.CountingDown());
}

TEST_F(SpinPopupTest, StoredTimesNeverGiveAnEarlySpinNorLockTheWheelAndAreNeverRewritten) {
  struct Case {
    std::int64_t lastSpin;
    const char* countdown;  // the first text of the rest, or nullptr when the wheel is free
    const char* why;
  };
  // With one second left the text is 1 - 1 = 00:00. A time 1,000,000 s ahead is capped to the full
  // rest, 600 - 1 = 09:59, but one two years ahead counts as long ago. The extreme values catch
  // overflow: kNow minus the least value, or the greatest plus kRest, does not fit in 64 bits.
  const Case cases[] = {
      {kNow - kRest, nullptr, "exactly the rest period has passed"},
      {kNow - kRest + 1, "00:00", "one second is left"},
      {kNow - 1'000'000, nullptr, "the clock was set forward"},
      {kNow + 1'000'000, "09:59", "the clock was set back: the whole rest, no longer"},
      {std::numeric_limits<std::int64_t>::min(), nullptr, "the least 64-bit time reads as long ago"},
      {std::numeric_limits<std::int64_t>::max(), nullptr, "the greatest reads as long ago"},
      {std::numeric_limits<std::int64_t>::max() - 5, nullptr, "near the greatest too"},
      {kNow + 2 * 366 * 86'400, nullptr, "two years ahead is no time this game stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    profile->lastSpinTime = c.lastSpin;
    // Saved before opening, so the stored value compared below would reveal a time written by
    // Show.
    profile->Save();
    Open();
    EXPECT_EQ(ButtonShown(), c.countdown == nullptr);
    EXPECT_EQ(popup.CountingDown(), c.countdown != nullptr);
    if (c.countdown != nullptr) {
      EXPECT_EQ(Countdown(), c.countdown);
    }
    EXPECT_EQ(Stored()->lastSpinTime, c.lastSpin) << "opening the wheel writes no time";
    popup.Close();
    Seconds(0.6);
    EXPECT_FALSE(popup.CountingDown()) << "closing stops the countdown";
  }
}

// The clock set back and forth around a spin: the rest always follows the last real spin.
TEST_F(SpinPopupTest, SettingTheClockBackAndRightAgainGivesNoFreeSpin) {
  const std::int64_t kFiveHours = 5 * 3600;
  profile->lastSpinTime = kNow - 60;  // spun a minute ago
  // The stored spin now lies 17,940 s ahead of the clock, far more than a rest, so the wait is
  // capped at 600 s.
  Engine::Clock::Device().Advance(-kFiveHours);
  Open();
  EXPECT_EQ(Countdown(), "09:59") << "a last spin ahead of the clock rests the whole time";
  popup.Close();
  Seconds(0.6);
  // The clock reads kNow again: 60 s have passed since the spin, 540 are left, and the first text
  // shows 539, or 08:59.
  Engine::Clock::Device().Advance(kFiveHours);
  Open();
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(Countdown(), "08:59") << "set right again, the rest goes on from the real spin";
  popup.Close();
  Seconds(0.6);

  // Waiting the rest out with the clock still behind earns one spin; setting the clock right
  // after it earns none more.
  Engine::Clock::Device().Advance(-kFiveHours);
  Open();
  // The device clock and the frames are both moved by the whole rest. The text needs 599 s to
  // reach 00:00 and the button one more, hence 600 plus a small margin.
  Engine::Clock::Device().Advance(kRest);
  Seconds(static_cast<double>(kRest) + 0.1);
  ASSERT_TRUE(ButtonShown());
  SpinWithVideo();
  Seconds(6.0);
  popup.Close();
  Seconds(0.6);
  // By raw clock readings the spin just made is now about five hours old, far beyond the rest, yet
  // the button must stay hidden.
  Engine::Clock::Device().Advance(kFiveHours);
  Open();
  EXPECT_FALSE(ButtonShown()) << "no second spin from setting the clock right";
  popup.Close();
  Seconds(0.6);

  // A spin made with the clock ahead rests the whole time once the clock is set right.
  profile->lastSpinTime = 0;
  Engine::Clock::Device().Advance(kFiveHours);
  Open();
  SpinWithVideo();
  // Long enough for the wheel to stop and the prize icon to land before closing.
  Seconds(6.0);
  popup.Close();
  Seconds(0.6);
  Engine::Clock::Device().Advance(-kFiveHours);
  Open();
  EXPECT_EQ(Countdown(), "09:59");
}

TEST_F(SpinPopupTest, ASkippedVideoGivesNothingAndClosingFadesBackTheMenu) {
  profile->coin = 0;
  Open();
  ASSERT_TRUE(SpinButton().Click());
  ASSERT_TRUE(ads->Skip());
  posted.RunArrived();
  EXPECT_EQ(popup.LastIndex(), -1);
  EXPECT_EQ(Stored()->lastSpinTime, 0);
  popup.Close();
  // Unlike a caller told at once, this one hears of the close after the fade, so the count is
  // still 0 here.
  EXPECT_EQ(closed, 0);
  Seconds(0.55);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup.Owner().ActiveSelf());
}

TEST_F(SpinPopupTest, OpenedAgainWhileTheWheelStillTurnsTheButtonWaitsForItToStop) {
  Open();
  SpinWithVideo();
  popup.Close();
  Seconds(0.55);
  Engine::Clock::Device().Advance(kRest);  // the clock moved past the rest, the wheel still turns
  Open();
  // Visibility follows the rest, while being pressable follows the wheel, so the button can be
  // shown and still refuse a press.
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(SpinButton().Interactable()) << "it would take no spin";
  Seconds(5.0);
  EXPECT_TRUE(SpinButton().Interactable()) << "once the wheel has stopped";
}

TEST(SpinConfig, RefusesSegmentsThatBreakTheirLimits) {
  // The second case also has an empty item list, so the wait time has to be reported ahead of the
  // segment count. The last two have two segments, so that the count is not what gets them
  // refused.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"waitTimeBeforeNextSpin": 10, "items": [{"reward": "Coin", "quantity": 1, "sprite": "coin"}]})",
       "\"items\""},
      {R"({"waitTimeBeforeNextSpin": -1, "items": []})", "\"waitTimeBeforeNextSpin\""},
      {R"({"waitTimeBeforeNextSpin": 1, "items": [{"reward": "Gem", "quantity": 1, "sprite": "a"},
          {"reward": "Coin", "quantity": 1, "sprite": "b"}]})", "\"reward\""},
      {R"({"waitTimeBeforeNextSpin": 1, "items": [{"reward": "Coin", "quantity": 0, "sprite": "a"},
          {"reward": "Coin", "quantity": 1, "sprite": "b"}]})", "\"quantity\""},
  };
  for (const auto& [text, field] : cases) {
    try {
      SpinConfig::FromJson(nlohmann::json::parse(text), "spin.json");
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace Tundrel
