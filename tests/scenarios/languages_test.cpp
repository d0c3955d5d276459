/*
 * Checks which language the game speaks by running it on scripts that compare named labels with
 * the expected text. One test walks a table of device locales, with a new folder for each. The
 * other changes the language from the settings, then launches again in the same folder, so its two
 * runs must keep their order. Profiles are stored with the welcome gift already received, which
 * keeps the gift dialog from opening during the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

// A first launch on a device set to a shipped language speaks it from the first frame.
TEST(Languages, AFirstLaunchSpeaksTheDevicesLanguage) {
  struct Case {
    const char* locale;
    const char* play;
    const char* records;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "SPIELEN", "Rekorde"},
      {"ru_RU.UTF-8", "ИГРАТЬ", "Рекорды"},
      {"ja_JP.UTF-8", "プレイ", "記録"},
      {"ar_EG.UTF-8", "العب", "السجلات"},
      {"pt_BR.UTF-8", "JOGAR", "Recordes"},
      {"zh_CN.UTF-8", "开始", "记录"},
      {"sv_SE.UTF-8", "PLAY", "Records"},  // not a language of ours: English
  };
  for (const Case& c : cases) {
    // A new folder makes each run a first launch. A language kept from an earlier row would win
    // over the device's, as the next test shows.
    RunFolder folder;
    folder.SetDeviceLanguage(c.locale);
    folder.StoreProfile({{"receiveWelcomeGift", true}});
    const RunResult run = folder.Run(std::string("expect_text buttonNewGameLabel ") + c.play + "\n" +
                                     "expect_text textRecordsCaption " + c.records + "\n" + "quit\n");
    // EXPECT lets the remaining locales run after one fails, and the message names the row that
    // did.
    EXPECT_EQ(run.exitCode, 0) << c.locale << "\n" << run.output;
  }
}

// The settings' language row speaks the next language at once, on the screen that was open, and
// the choice is kept over the device's language at the next launch.
TEST(Languages, TheSettingsSwitchLanguageAtOnceAndForGood) {
  RunFolder folder;
  folder.StoreProfile({{"receiveWelcomeGift", true}});
  // Two presses go English, Español, Português (Brasil): one on the main menu, one in a match. The
  // scene is checked after each press because the switch must not leave the screen. No seed is
  // needed, as both dumps compared below come from this one run.
  const RunResult run = folder.Run("press buttonSetting\n"
                                   "wait 0.6\n"
                                   "expect_text buttonLanguageLabel English\n"
                                   "press buttonLanguage\n"
                                   "expect_scene MainMenu\n"
                                   "wait 0.8\n"
                                   "expect_text buttonLanguageLabel Español\n"
                                   "expect_text textSettingsTitle AJUSTES\n"
                                   "press buttonCloseSettings\n"
                                   "wait 0.6\n"
                                   "expect_text buttonNewGameLabel JUGAR\n"
                                   "press buttonNewGame\n"
                                   "expect_scene MainGame\n"
                                   "wait_idle\n"
                                   "tap_cell 4 4\n"
                                   "tap_cell 4 4\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("playing.json") + "\n"
                                   "press buttonMenu\n"
                                   "wait 0.6\n"
                                   "press buttonLanguage\n"
                                   "expect_scene MainGame\n"
                                   "wait 0.8\n"
                                   "expect_text buttonLanguageLabel Português (Brasil)\n"
                                   "expect_text captionStage FASE\n"
                                   "dump " + folder.File("switched.json") + "\n"
                                   "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json switched = folder.ReadJson("switched.json");
  EXPECT_EQ(switched["popups"], Json::array({"settingPopupUI"}));
  // The match goes on where it was.
  Json before = folder.ReadJson("playing.json")["match"];
  Json after = switched["match"];
  // Version counts requests and can move while the match itself stands still, so it is dropped
  // from both sides before they are compared.
  before.erase("Version");
  after.erase("Version");
  EXPECT_EQ(after, before);
  // The device now asks for German, which would show SPIELEN. JOGAR can only come from the
  // Portuguese chosen in the first run.
  folder.SetDeviceLanguage("de_DE.UTF-8");
  const RunResult again = folder.Run("expect_text buttonNewGameLabel JOGAR\nquit\n");
  EXPECT_EQ(again.exitCode, 0) << again.output;
}

}  // namespace
}  // namespace TundrelScenario
