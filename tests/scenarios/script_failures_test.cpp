/*
 * End-to-end tests of what happens when a scripted game run goes wrong. Script tests hand text and
 * options to RunFolder and check the exit code and the printed message. Failures in the script end
 * with code 1, while a command line that cannot be used ends with code 2. Some tests also look at
 * files dumped by the script, which show how far it got before it stopped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_run.h"

namespace TundrelScenario {
namespace {

// A script that goes wrong stops the run with exit code 1, naming the line and the reason; the
// lines before it have run.
TEST(ScriptFailures, EachFailureNamesItsLineAndReason) {
  struct Case {
    const char* script;
    const char* options;
    const char* message;
  };
  const Case cases[] = {
      {"wait_idle\n# fine so far\nfly away\n", "", "Script line 3: unknown command \"fly\""},
      {"wait_idle\npress buttonNope\n", "", "Script line 2: no object named \"buttonNope\" in scene \"MainMenu\""},
      {"press textTitle\n", "", "Script line 1: \"textTitle\" is not a button"},
      {"wait 0.1\nexpect_scene MainGame\n", "", "Script line 2: expected scene \"MainGame\" but the scene is \"MainMenu\""},
      {"tap_cell 3 3\n", "", "Script line 1: there is no board to tap in scene \"MainMenu\""},
      {"tap 0 50\n", "--scene MainGame", "Script line 1: the point (0.000000, 50.000000) is off the screen"},
      {"wait_idle\nexpect_text textStage 9\n", "--scene MainGame", "Script line 2: \"textStage\" shows \"1\", not \"9\""},
      // Powerups start locked.
      {"wait_idle\npress powerupRocket\n", "--scene MainGame", "Script line 2: button \"powerupRocket\" is not interactable"},
      // The lose popup only shows once a match has ended.
      {"press buttonContinueFree\n", "--scene MainGame", "Script line 1: button \"buttonContinueFree\" is not active"},
      {"wait_idle\nads complete\n", "", "Script line 2: \"ads complete\" needs an advert on screen, and none shows"},
      {"store approve\n", "", "Script line 1: \"store approve\" needs a purchase waiting for an answer"},
      {"wait 0.1\nframe_times menu\n", "", "Script line 2: \"frame_times\" needs a run that measures frames (--frame-times)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new folder for each case keeps files left by one run out of the next.
    RunFolder folder;
    const RunResult run = folder.Run(c.script, c.options);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// A scripted press is a finger's: a button under a dialog or an advert cannot be pressed. "press"
// stops the script naming the button and what would take the tap; "press_if_shown" leaves it.
TEST(ScriptFailures, APressOnACoveredButtonFailsNamingWhatCoversIt) {
  struct Case {
    const char* name;
    bool welcomed;
    std::string script;
    const char* message;
  };
  // One folder serves both cases because the first script has the dump's path built into it, and
  // the file is read back after the loop.
  RunFolder folder;
  const Case cases[] = {
      {"the welcome gift over the menu", false,
       "wait 0.6\npress_if_shown buttonNewGame\ndump " + folder.File("gift.json") + "\npress buttonNewGame\n",
       "Script line 4: button \"buttonNewGame\" is covered by \"MainMenu/WelcomeGiftPopup/WelcomeGiftPopupPanel\", "
       "which would take the tap"},
      {"an advert over the pause menu", true,
       "press buttonNewGame\nwait 91\npress buttonMenu\npress_if_shown buttonMainMenu\nexpect_scene MainGame\n"
       "press buttonMainMenu\n",
       "Script line 6: button \"buttonMainMenu\" is covered by \"AdPanel/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without stored data the welcome gift appears and covers the menu. The second case stores a
    // profile that has already received it, so its first press can reach buttonNewGame.
    std::filesystem::remove_all(folder.DataDir());
    if (c.welcomed) folder.StoreProfile({{"receiveWelcomeGift", true}});
    const RunResult run = folder.Run(c.script);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  // The dump was taken between the two press commands, so still being in MainMenu shows that the
  // optional press was skipped rather than carried out.
  EXPECT_EQ(folder.ReadJson("gift.json")["scene"], "MainMenu") << "press_if_shown pressed nothing";
  EXPECT_EQ(folder.ReadJson("gift.json")["popups"], nlohmann::json::array({"WelcomeGiftPopup"}));
}

TEST(ScriptFailures, AMistakeAnywhereStopsTheScriptBeforeItRuns) {
  RunFolder folder;
  const RunResult run = folder.Run("dump " + folder.File("first.json") + "\nwait 1 2\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Script line 2: expected \"wait S\""), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "first.json"));
}

TEST(ScriptFailures, ABadCommandLineShowsTheUsageAndExitsWithTwo) {
  RunFolder folder;
  for (const char* options : {"--size big", "--headless", "--scene Shop --headless --script -", "--volume 3"}) {
    SCOPED_TRACE(options);
    // Empty standard input keeps a run that reads its script from there from waiting for typing.
    const RunResult run = RunWithOptions(std::string(options) + " < /dev/null", folder.Path() / "out.txt");
    EXPECT_EQ(run.exitCode, 2) << run.output;
  }
  const RunResult run = RunWithOptions("--headless", folder.Path() / "out.txt");
  EXPECT_NE(run.output.find("usage: tundrel [options]"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless needs --script"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace TundrelScenario
