/*
 * Plays powerups through scripted runs of the game and judges them by the JSON the runs dump. Each
 * test first writes a stocked profile into its own run folder, then starts a match with a fixed
 * seed. Later runs of the same test pass no seed and take up the match and profile left in that
 * folder, so their order matters. In the colour tests, the first dump also supplies the tile
 * colours from which later scripts are built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

// A stored profile with every powerup unlocked and two of each in stock.
void StoreProfileWithPowerups(const RunFolder& folder) {
  const Json profile = {{"powerupQuantities", {{"ChangeColor", 2}, {"Shuffle", 2}, {"Rocket", 2}, {"Bomb", 2}}},
                        {"powerupUnlocked", {{"ChangeColor", true}, {"Shuffle", true}, {"Rocket", true}, {"Bomb", true}}}};
  std::filesystem::create_directories(folder.DataDir());
  // The profile is stored as text inside JSON: the inner dump turns it into a string, the outer
  // one writes the object holding it. The temporary stream closes at the end of the statement, so
  // the file is complete before a run starts.
  std::ofstream(folder.DataDir() / "settings.json") << Json{{"TD_UserData", profile.dump()}}.dump();
}

// Counts the filled cells of one column; an empty cell is null in the dump, and the first index of
// tiles is the column.
int Tiles(const Json& match, int col) {
  int count = 0;
  for (const Json& tile : match["tiles"][col]) count += tile.is_null() ? 0 : 1;
  return count;
}

TEST(Powerups, AnArmedRocketClearsTheTouchedColumnAndSpendsOneRocket) {
  RunFolder folder;
  StoreProfileWithPowerups(folder);
  // Arming and disarming must cost nothing: the stock starts at 2, and the next run expects 1
  // after a single shot.
  const RunResult run = folder.Run("wait_idle\n"
                                   "press powerupRocket\n"
                                   "dump " + folder.File("armed.json") + "\n"
                                   "press powerupRocket\n"  // a second press disarms it
                                   "dump " + folder.File("disarmed.json") + "\n"
                                   "quit\n",
                                   "--scene MainGame --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("armed.json")["selectingPowerup"], "Rocket");
  EXPECT_EQ(folder.ReadJson("disarmed.json")["selectingPowerup"], "None");

  const RunResult fire = folder.Run("wait_idle\n"
                                    "press powerupRocket\n"
                                    "tap 0 6\n"  // above the board: refused, still armed
                                    "dump " + folder.File("missed.json") + "\n"
                                    "tap_cell 5 2\n"
                                    "wait_idle\n"
                                    "dump " + folder.File("fired.json") + "\n"
                                    "expect_text powerupRocketCount 1\n"
                                    "quit\n",
                                    "--scene MainGame");
  ASSERT_EQ(fire.exitCode, 0) << fire.output;
  const Json missed = folder.ReadJson("missed.json");
  EXPECT_EQ(missed["selectingPowerup"], "Rocket");
  EXPECT_EQ(Tiles(missed["match"], 5), 10);
  const Json fired = folder.ReadJson("fired.json");
  EXPECT_EQ(fired["selectingPowerup"], "None");
  EXPECT_EQ(fired["profile"]["powerupQuantities"]["Rocket"], 1);
  EXPECT_GT(fired["match"]["score"].get<int>(), 0);
  // The sum runs over the whole board because columns may close up over the emptied one, leaving
  // other tiles at index 5. A full board of 100 less one column of 10 gives 90.
  int tiles = 0;
  for (int col = 0; col < 10; ++col) tiles += Tiles(fired["match"], col);
  EXPECT_EQ(tiles, 90);
}

TEST(Powerups, ChangeColourRepaintsTheTouchedTileWithThePickedColour) {
  RunFolder folder;
  StoreProfileWithPowerups(folder);
  const RunResult run = folder.Run("wait_idle\n"
                                   "dump " + folder.File("before.json") + "\n"
                                   "press powerupChangeColor\n"
                                   "tap_cell 2 3\n"
                                   "dump " + folder.File("picking.json") + "\n"
                                   "quit\n",
                                   "--scene MainGame --seed 5");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json before = folder.ReadJson("before.json");
  const int colour = before["match"]["tiles"][2][3]["typeId"];
  // Adding one modulo 5 gives a different colour that stays in 0 to 4: 2 becomes 3, and 4 wraps to
  // 0.
  const int newColour = (colour + 1) % 5;
  const Json picking = folder.ReadJson("picking.json");
  EXPECT_EQ(picking["popups"], Json::array({"changeTileColorUI"}));
  EXPECT_EQ(picking["match"]["tiles"], before["match"]["tiles"]);  // nothing changes before the pick

  // This run is meant to fail: the refused press is its last command and gives exit code 1, so the
  // script has no quit. The message is checked too, as a different failure could end with the same
  // code.
  const RunResult pick = folder.Run("wait_idle\n"
                                    "press powerupChangeColor\n"
                                    "tap_cell 2 3\n"
                                    "wait 0.3\n"
                                    "press colour" + std::to_string(colour) + "\n",  // its own colour is not offered
                                    "--scene MainGame");
  EXPECT_EQ(pick.exitCode, 1);
  EXPECT_NE(pick.output.find("is not interactable"), std::string::npos) << pick.output;

  const RunResult repaint = folder.Run("wait_idle\n"
                                       "press powerupChangeColor\n"
                                       "tap_cell 2 3\n"
                                       "wait 0.3\n"
                                       "press colour" + std::to_string(newColour) + "\n"
                                       "wait_idle\n"
                                       "wait 0.3\n"
                                       "dump " + folder.File("after.json") + "\n"
                                       "quit\n",
                                       "--scene MainGame");
  ASSERT_EQ(repaint.exitCode, 0) << repaint.output;
  const Json after = folder.ReadJson("after.json");
  EXPECT_EQ(after["match"]["tiles"][2][3]["typeId"], newColour);
  EXPECT_EQ(after["selectingPowerup"], "None");
  EXPECT_EQ(after["popups"], Json::array());
  // The stock went from 2 to 1 over three runs, so the two that opened the picker without a
  // successful pick spent nothing.
  EXPECT_EQ(after["profile"]["powerupQuantities"]["ChangeColor"], 1);
}

// The picker opens beside the touched tile, so the rest of that row stays in reach: a touch on the
// neighbouring tile moves the choice there instead of landing on the picker.
TEST(Powerups, TheColourPickerLeavesTheTouchedRowInReach) {
  RunFolder folder;
  StoreProfileWithPowerups(folder);
  const RunResult look = folder.Run("wait_idle\ndump " + folder.File("before.json") + "\nquit\n", "--scene MainGame --seed 5");
  ASSERT_EQ(look.exitCode, 0) << look.output;
  const Json tiles = folder.ReadJson("before.json")["match"]["tiles"];
  const int first = tiles[4][0]["typeId"];
  const int second = tiles[5][0]["typeId"];
  // Finds the smallest colour that differs from both tiles, which is at most 2: with 0 and 1 it
  // stops at 2, with 1 and 2 it stays 0.
  int newColour = 0;
  while (newColour == first || newColour == second) ++newColour;

  const RunResult run = folder.Run("wait_idle\n"
                                   "press powerupChangeColor\n"
                                   "tap_cell 4 0\n"
                                   "tap_cell 5 0\n"
                                   "wait 0.3\n"
                                   "press colour" + std::to_string(newColour) + "\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("after.json") + "\n"
                                   "quit\n",
                                   "--scene MainGame");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json after = folder.ReadJson("after.json")["match"]["tiles"];
  // The new colour differs from both starting colours, so repainting the wrong tile, or both,
  // fails one of these checks even when the two tiles began alike.
  EXPECT_EQ(after[4][0]["typeId"], first);
  EXPECT_EQ(after[5][0]["typeId"], newColour);
}

}  // namespace
}  // namespace TundrelScenario
