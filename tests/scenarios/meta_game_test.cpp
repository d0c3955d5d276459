/*
 * Plays through what surrounds the matches: the welcome gift, records, lucky spin, coin store,
 * settings, menus and adverts. Each test prepares a folder, runs the game on a script of button
 * presses, waits and dumps, then checks the exit code before it reads the dumped JSON. Runs that
 * share a folder share its profile and saved match, so a second run shows what outlives a restart.
 * Time-bound rules are reached by moving the device clock from within the script, and logged
 * events are read back from the folder's analytics file.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

// Script lines that move the device clock on by `seconds` (one command moves it an hour at most).
std::string ClockAdvance(long long seconds) {
  // Whole hours are split off until at most one is left, and the last line takes the rest with its
  // sign. 14000 gives three lines of 3600 and one of 3200; -301000 gives 83 lines of -3600 and one
  // of -2200. Exactly 3600 stays in the last line, and 0 still writes a line that moves nothing.
  std::string lines;
  for (; seconds > 3600; seconds -= 3600) lines += "clock_advance 3600\n";
  for (; seconds < -3600; seconds += 3600) lines += "clock_advance -3600\n";
  return lines + "clock_advance " + std::to_string(seconds) + "\n";
}

// The match as its file keeps it: the hub's data version counts requests of one run only.
Json Saved(Json match) {
  // The match is taken by value, so the caller's copy keeps its Version.
  match.erase("Version");
  return match;
}

// Reads the events in the order they were logged, one JSON object to a line. A file that can't be
// opened gives an empty list, so callers assert the size before they index into it. A line that
// isn't valid JSON, an empty one included, makes the parse throw and fails the test.
std::vector<Json> AnalyticsEvents(const RunFolder& folder) {
  std::ifstream in(folder.DataDir() / "analytics.jsonl");
  std::vector<Json> events;
  for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
  return events;
}

// Two runs in one folder. The first takes the gift, plays a move, leaves for the main menu and
// continues the match; the second must find the gift spent and the coins kept. Seed 11 gives the
// first run a fixed board.
TEST(MetaGame, TheWelcomeGiftComesOnceAndAContinuedMatchResumesExactly) {
  RunFolder folder;
  const RunResult first = folder.Run("wait 0.4\n"
                                     "dump " + folder.File("before.json") + "\n"
                                     "wait 0.2\n"
                                     "dump " + folder.File("gift.json") + "\n"
                                     "press buttonClaim\n"
                                     "wait 3.5\n"  // the coins fly, then the popup closes
                                     "press buttonNewGame\n"
                                     "expect_scene MainGame\n"
                                     "tap_cell 4 4\n"
                                     "tap_cell 4 4\n"
                                     "wait_idle\n"
                                     "dump " + folder.File("playing.json") + "\n"
                                     "press buttonMenu\n"  // the pause menu
                                     "wait 0.6\n"
                                     "press buttonMainMenu\n"
                                     "expect_scene MainMenu\n"
                                     "press buttonContinue\n"
                                     "expect_scene MainGame\n"
                                     "dump " + folder.File("resumed.json") + "\n"
                                     "quit\n",
                                     "--seed 11");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // The gift opens between 0.4 and 0.6 seconds into the run: the first dump must not show it, the
  // second must.
  EXPECT_EQ(folder.ReadJson("before.json")["popups"], Json::array());
  EXPECT_EQ(folder.ReadJson("gift.json")["popups"], Json::array({"WelcomeGiftPopup"}));
  // This dump was taken before buttonClaim was pressed, so the 30 coins are credited while the
  // popup is still up. The press must not add them again, which the second run's total confirms.
  EXPECT_EQ(folder.ReadJson("gift.json")["profile"]["coin"], 30);
  EXPECT_EQ(Saved(folder.ReadJson("resumed.json")["match"]), Saved(folder.ReadJson("playing.json")["match"]));

  // One second is longer than the gift took to appear in the first run, so an empty popup list
  // here means it is not coming, not that it is merely late.
  const RunResult second = folder.Run("wait 1\n"
                                      "dump " + folder.File("again.json") + "\n"
                                      "quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(folder.ReadJson("again.json")["popups"], Json::array());
  EXPECT_EQ(folder.ReadJson("again.json")["profile"]["coin"], 30);
}

// A record with isPlaying false is offered for restart at a price, and the new match takes over
// its stage and score.
TEST(MetaGame, AFinishedMatchRestartsFromTheRecordsForItsPrice) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true},
                        {"coin", 25},
                        {"matchRecords", Json::array({{{"stage", 4}, {"score", 6400}, {"isPlaying", false}}})}});
  // Stages are stored from 0 and shown from 1, so the stored stage 4 reads STAGE 5 here and is
  // still 4 in the dump.
  const RunResult run = folder.Run("press buttonMyRecord\n"
                                   "wait 0.6\n"
                                   "expect_text record0Level STAGE 5\n"
                                   "expect_text record0PriceLabel 10\n"
                                   "press record0Price\n"
                                   "expect_scene MainGame\n"
                                   "dump " + folder.File("restarted.json") + "\n"
                                   "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json restarted = folder.ReadJson("restarted.json");
  // 25 coins less the price of 10.
  EXPECT_EQ(restarted["profile"]["coin"], 15);
  EXPECT_EQ(restarted["match"]["stage"], 4);
  EXPECT_EQ(restarted["match"]["score"], 6400);
}

// Three runs share one folder: the first spins, the second finds the wheel resting, the third
// spins again. lastSpinTime in the profile carries the rest across the restarts.
TEST(MetaGame, TheLuckySpinIsPaidByAVideoAndRestsAcrossARestart) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}, {"coin", 0}, {"powerupQuantities", {{"ChangeColor", 0}}}});
  const RunResult spin = folder.Run("press buttonSpin\n"
                                    "wait 0.6\n"
                                    "press buttonSpinWheel\n"
                                    "ads complete\n"
                                    "wait 0.1\n"
                                    "dump " + folder.File("credited.json") + "\n"
                                    "wait 6.5\n"
                                    "dump " + folder.File("landed.json") + "\n"
                                    "quit\n");
  ASSERT_EQ(spin.exitCode, 0) << spin.output;
  const Json credited = folder.ReadJson("credited.json")["profile"];
  // No seed is set, so the prize may be coins or a ChangeColor powerup. Both start at 0 in the
  // stored profile, which makes their sum the prize in either case.
  const int prize = credited["coin"].get<int>() + credited["powerupQuantities"]["ChangeColor"].get<int>();
  EXPECT_GT(prize, 0) << "credited while the wheel still turns";
  EXPECT_GT(credited["lastSpinTime"].get<long long>(), 0);
  // The whole profile is compared, so a second credit on landing would show whether it came as
  // coins or as a powerup.
  EXPECT_EQ(folder.ReadJson("landed.json")["profile"], credited) << "credited once";

  // After a restart with the clock moved on, the rest still runs...
  const RunResult resting = folder.Run(ClockAdvance(14000) +
                                       "press buttonSpin\n"
                                       "wait 0.6\n"
                                       "press buttonSpinWheel\n"
                                       "quit\n");
  // This run is meant to fail: pressing a button that is not active ends it with exit code 1. The
  // message is checked as well, so that a failure for some other reason does not pass for a
  // resting wheel.
  EXPECT_EQ(resting.exitCode, 1);
  EXPECT_NE(resting.output.find("button \"buttonSpinWheel\" is not active"), std::string::npos) << resting.output;
  // ...and the wheel is free again once it ends.
  const RunResult free = folder.Run(ClockAdvance(14395) +
                                    "press buttonSpin\n"
                                    "wait 12\n"
                                    "press buttonSpinWheel\n"
                                    "ads complete\n"
                                    "wait 0.1\n"
                                    "dump " + folder.File("second.json") + "\n"
                                    "quit\n");
  ASSERT_EQ(free.exitCode, 0) << free.output;
  // A strictly later time shows that the second spin really took place and was stamped anew; the
  // coins alone could have come from the first.
  EXPECT_GT(folder.ReadJson("second.json")["profile"]["lastSpinTime"].get<long long>(),
            credited["lastSpinTime"].get<long long>());
}

// One run buys the same pack twice, with the clock moved 260000 seconds on in between, and has
// another pack declined. The store is closed before the clock moves and opened again after it, so
// the second purchase starts from a store opened once the sale has ended.
TEST(MetaGame, TheCoinStoreSellsDuringTheSaleAndAfterItAndADeclineChangesNothing) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}, {"coin", 0}});
  const RunResult run = folder.Run("press buttonShop\n"
                                   "wait 0.6\n"
                                   "expect_text iap0CoinSale 120\n"
                                   "press iap0\n"
                                   "store approve\n"
                                   "wait 0.2\n"
                                   "dump " + folder.File("sale.json") + "\n"
                                   "press iap1\n"
                                   "store decline\n"
                                   "wait 0.2\n"
                                   "dump " + folder.File("declined.json") + "\n"
                                   "press buttonCloseStore\n"
                                   "wait 0.6\n"
                                   + ClockAdvance(260000) +
                                   "press buttonShop\n"
                                   "wait 0.6\n"
                                   "press iap0\n"
                                   "store approve\n"
                                   "wait 0.2\n"
                                   "dump " + folder.File("after.json") + "\n"
                                   "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("sale.json")["profile"]["coin"], 120);
  // Still the 120 of the sale purchase: the declined pack neither adds nor takes coins.
  EXPECT_EQ(folder.ReadJson("declined.json")["profile"]["coin"], 120);
  // The pack gives 120 in the sale and 100 after it, so 120 + 100 = 220.
  EXPECT_EQ(folder.ReadJson("after.json")["profile"]["coin"], 220);
  const std::vector<Json> events = AnalyticsEvents(folder);
  // Three purchases were started but only two events are expected. Both must name coins_small, so
  // the declined iap1 leaves no event behind.
  ASSERT_EQ(events.size(), 2u);
  for (const Json& event : events) {
    EXPECT_EQ(event["event"], "click_buy");
    // The outer parentheses are needed: braces don't shield commas from the preprocessor, which
    // would otherwise split the object into extra macro arguments.
    EXPECT_EQ(event["parameters"], (Json{{"name", "coins_small"}, {"id", "tundrel.coins.100"}}));
  }
}

// The sale is tied to the age of the profile, and a clock set back makes that age negative. A
// check that only asked whether the age was below the sale's length would count that as still in
// the sale.
TEST(MetaGame, SettingTheClockBackBeforeTheProfileWasMadeDoesNotOpenTheSaleAgain) {
  RunFolder folder;
  const long long made = static_cast<long long>(std::time(nullptr)) - 300'000;  // the sale is over
  folder.StoreProfile({{"receiveWelcomeGift", true}, {"coin", 0}, {"firstLaunchTime", made}});
  // The profile is made 300000 seconds in the past and the clock goes back 301000, which puts the
  // device about 1000 seconds before firstLaunchTime.
  const RunResult run = folder.Run(ClockAdvance(-301'000) +
                                   "press buttonShop\n"
                                   "wait 0.6\n"
                                   "press iap0\n"
                                   "store approve\n"
                                   "wait 0.2\n"
                                   "dump " + folder.File("bought.json") + "\n"
                                   "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("bought.json")["profile"]["coin"], 100) << "the pack's plain coins, not the sale's";
}

// The menu's counter must show the credited total even when the store closes 0.2 seconds after the
// credit, with the coin animation cut short. The video brings 3 coins and the pack in the sale
// 120, hence 3 and then 123.
TEST(MetaGame, ClosingTheCoinStoreMidShowerShowsTheCreditedCoinsOnTheMenu) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}, {"coin", 0}});
  // Closed while the coins of the video, then of a pack, are still in the air.
  const RunResult run = folder.Run("press buttonShop\n"
                                   "wait 0.6\n"
                                   "press buttonWatchAds\n"
                                   "ads complete\n"
                                   "wait 0.2\n"
                                   "press buttonCloseStore\n"
                                   "wait 1\n"
                                   "expect_text menuCoinsText 3\n"
                                   "press buttonShop\n"
                                   "wait 0.6\n"
                                   "press iap0\n"
                                   "store approve\n"
                                   "wait 0.2\n"
                                   "press buttonCloseStore\n"
                                   "wait 1\n"
                                   "expect_text menuCoinsText 123\n"
                                   "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Each switch is pressed once, so each must end up opposite to its default: music and sound off,
// single tap on.
TEST(MetaGame, SettingsSwitchMusicSoundAndTapModeForGood) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}});
  const RunResult run = folder.Run("press buttonSetting\n"
                                   "wait 0.6\n"
                                   "press buttonMusic\n"
                                   "press buttonSound\n"
                                   "press buttonTap\n"
                                   "press buttonCloseSettings\n"
                                   "wait 0.6\n"
                                   "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The profile is read from a new run in the same folder, so the settings must have been stored
  // and not just held in memory.
  const RunResult restart = folder.Run("dump " + folder.File("restarted.json") + "\n"
                                       "quit\n");
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  const Json profile = folder.ReadJson("restarted.json")["profile"];
  EXPECT_EQ(profile["enableMusic"], false);
  EXPECT_EQ(profile["enableSound"], false);
  EXPECT_EQ(profile["isSingleTap"], true);
}

// The in-game menu's signal only asks for an interstitial advert; nothing is paused, so the
// settings popup closing has nothing to resume, and play goes on at once.
TEST(MetaGame, PlayGoesOnOnceTheInGameSettingsClose) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}});
  // The seed matters here: the cell tapped after the menu closes must belong to a group that can
  // be popped, or the score would not rise. The first tap shows the group and the second pops it.
  const RunResult run = folder.Run("press buttonNewGame\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("before.json") + "\n"
                                   "press buttonMenu\n"
                                   "wait 0.6\n"
                                   "dump " + folder.File("open.json") + "\n"
                                   "press buttonCloseSettings\n"
                                   "wait 0.6\n"
                                   "tap_cell 1 4\n"
                                   "tap_cell 1 4\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("after.json") + "\n"
                                   "quit\n",
                                   "--seed 11");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("open.json")["popups"].size(), 1u);
  const Json after = folder.ReadJson("after.json");
  EXPECT_EQ(after["popups"], Json::array());
  // Checked apart from the popups, because a touch lock left behind by a closed popup would stop
  // play with nothing on screen to explain it.
  EXPECT_EQ(after["lockTouch"], false);
  EXPECT_GT(after["match"]["score"].get<int>(), folder.ReadJson("before.json")["match"]["score"].get<int>());
}

// The first press of buttonNewGame finds no saved match and goes straight into play. Once that
// match is saved, the same button opens the confirm popup: No stays on the main menu, Yes starts
// the new match.
TEST(MetaGame, ANewMatchAsksBeforeItReplacesTheSavedOne) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}});
  const RunResult run = folder.Run("press buttonNewGame\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("first.json") + "\n"
                                   "press buttonMenu\n"  // the pause menu
                                   "wait 0.6\n"
                                   "press buttonMainMenu\n"
                                   "press buttonNewGame\n"
                                   "wait 0.6\n"
                                   "dump " + folder.File("asking.json") + "\n"
                                   "press buttonNo\n"
                                   "wait 0.6\n"
                                   "expect_scene MainMenu\n"
                                   "press buttonNewGame\n"
                                   "wait 0.6\n"
                                   "press buttonYes\n"
                                   "expect_scene MainGame\n"
                                   "quit\n",
                                   "--seed 5");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("asking.json")["popups"], Json::array({"newGameConfirmPopupUI"}));
}

// The game screen is entered three times before the powerup is used. A handler registered again on
// each entry and never removed would log the one use up to three times.
TEST(MetaGame, OnePowerupUseLogsOneEventHoweverOftenTheMenuOpened) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true},
                        {"powerupQuantities", {{"Shuffle", 2}}},
                        {"powerupUnlocked", {{"Shuffle", true}}}});
  const RunResult run = folder.Run("press buttonNewGame\n"
                                   "wait_idle\n"
                                   "press buttonMenu\n"  // the pause menu
                                   "wait 0.6\n"
                                   "press buttonMainMenu\n"
                                   "press buttonContinue\n"
                                   "wait_idle\n"
                                   "press buttonMenu\n"  // the pause menu
                                   "wait 0.6\n"
                                   "press buttonMainMenu\n"
                                   "press buttonContinue\n"
                                   "expect_scene MainGame\n"
                                   "wait_idle\n"
                                   "press powerupShuffle\n"
                                   "tap_cell 3 3\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("shuffled.json") + "\n"
                                   "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<Json> events = AnalyticsEvents(folder);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "user_item_support");
  // Shuffle is logged under the name rubik, and counter is the string "1". JSON compares a string
  // and a number as unequal, so a plain 1 here would fail.
  EXPECT_EQ(events[0]["parameters"], (Json{{"name_item", "rubik"}, {"counter", "1"}}));
  EXPECT_EQ(folder.ReadJson("shuffled.json")["profile"]["powerupQuantities"]["Shuffle"], 1);
}

// What may or may not have opened is closed by its button when it shows, and skipped when not.
TEST(MetaGame, PressIfShownClosesTheGiftAndTheAdvertOnlyWhileTheyShow) {
  RunFolder folder;
  // Both runs below share these ten lines. The first press_if_shown meets a button that is not up
  // yet and the second a name the screen doesn't have; both must be passed over, where a plain
  // press would end the run with an error.
  const std::string upToTheAdvert = "press_if_shown buttonClaim\n"  // the gift is not up yet
                                    "press_if_shown buttonNope\n"
                                    "wait 0.6\n"
                                    "dump " + folder.File("gift.json") + "\n"
                                    "press_if_shown buttonClaim\n"
                                    "wait 3.5\n"  // the coins fly, then the popup closes
                                    "dump " + folder.File("claimed.json") + "\n"
                                    "press buttonNewGame\n"
                                    "wait 91\n"            // past the interval between interstitials
                                    "press buttonMenu\n";  // the pause menu brings one
  // "ads skip" fails without an advert on screen, so exit code 0 proves that the pause menu
  // brought one.
  const RunResult shown = folder.Run(upToTheAdvert + "ads skip\nquit\n");
  ASSERT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_EQ(folder.ReadJson("gift.json")["popups"], Json::array({"WelcomeGiftPopup"}));
  EXPECT_EQ(folder.ReadJson("claimed.json")["popups"], Json::array());
  EXPECT_EQ(folder.ReadJson("claimed.json")["profile"]["receiveWelcomeGift"], true);

  // The shared lines expect a first launch, and in the first folder the gift has already been
  // claimed.
  RunFolder closing;
  const RunResult closed = closing.Run(upToTheAdvert + "press_if_shown buttonCloseAd\nads skip\nquit\n");
  EXPECT_EQ(closed.exitCode, 1) << closed.output;
  EXPECT_NE(closed.output.find("Script line 12: \"ads skip\" needs an advert on screen"), std::string::npos)
      << closed.output;
}

}  // namespace
}  // namespace TundrelScenario
