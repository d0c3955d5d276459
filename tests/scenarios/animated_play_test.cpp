#include <gtest/gtest.h>

#include <fstream>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

int TilesOnBoard(const Json& match) {
  int count = 0;
  for (const Json& column : match["tiles"]) {
    for (const Json& tile : column) count += tile.is_null() ? 0 : 1;
  }
  return count;
}

// Taps every cell, top row first, `sweeps` times over, waiting for the board after each: every
// group the sweep meets pops (single tap) or is selected and popped (double tap).
std::string Sweeps(int sweeps, bool doubleTap) {
  std::string script = "wait_idle\n";
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (int row = 9; row >= 0; --row) {
      for (int col = 0; col < 10; ++col) {
        const std::string tap = "tap_cell " + std::to_string(col) + " " + std::to_string(row) + "\n";
        script += tap + (doubleTap ? tap : "") + "wait_idle\n";
      }
    }
  }
  return script;
}

// A whole stage played through the real input path in each tap mode: the stage ends (cleared and
// the next one begun, or lost with the lose popup), every animation has let go of the board, and
// the saved match is the one on screen.
TEST(AnimatedPlay, AWholeStagePlaysToItsEndInBothTapModes) {
  for (const bool singleTap : {true, false}) {
    SCOPED_TRACE(singleTap ? "single tap" : "double tap");
    RunFolder folder;
    folder.StoreProfile({{"isSingleTap", singleTap}});
    const RunResult run = folder.Run(Sweeps(4, !singleTap) + "dump " + folder.File("end.json") + "\nquit\n",
                                     "--scene MainGame --seed 21 --size 180x320");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json end = folder.ReadJson("end.json");
    const bool lost = end["match"]["GameState"] == 3;
    EXPECT_TRUE(lost || end["match"]["stage"].get<int>() >= 1) << end["match"].dump();
    if (lost) {
      EXPECT_EQ(end["popups"], Json::array({"losePopupUI"}));
    }
    EXPECT_GT(end["match"]["score"].get<int>(), 0);
    EXPECT_EQ(end["lockTouch"], false);
    EXPECT_EQ(end["animating"], false);
    if (!lost) {
      std::ifstream saved(folder.DataDir() / "SaveGame.data");
      const Json file = Json::parse(saved);
      EXPECT_EQ(file["tiles"], end["match"]["tiles"]);
      EXPECT_EQ(file["score"], end["match"]["score"]);
    }
  }
}

TEST(AnimatedPlay, TheShuffleAndTheBombPlayAndSpendOneEach) {
  RunFolder folder;
  folder.StoreProfile({{"powerupQuantities", {{"Shuffle", 2}, {"Bomb", 2}}},
                        {"powerupUnlocked", {{"Shuffle", true}, {"Bomb", true}}}});
  const RunResult run = folder.Run("wait_idle\n"
                                   "dump " + folder.File("before.json") + "\n"
                                   "press powerupShuffle\n"
                                   "tap_cell 3 3\n"
                                   "wait 0.2\n"
                                   "dump " + folder.File("shuffling.json") + "\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("shuffled.json") + "\n"
                                   "press powerupBomb\n"
                                   "tap_cell 4 4\n"
                                   "wait 1\n"
                                   "dump " + folder.File("fuse.json") + "\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("bombed.json") + "\n"
                                   "quit\n",
                                   "--scene MainGame --seed 9");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json before = folder.ReadJson("before.json");
  const Json shuffling = folder.ReadJson("shuffling.json");
  EXPECT_EQ(shuffling["lockTouch"], true);
  EXPECT_NE(shuffling["match"]["tiles"], before["match"]["tiles"]);
  const Json shuffled = folder.ReadJson("shuffled.json");
  EXPECT_EQ(TilesOnBoard(shuffled["match"]), 100);
  EXPECT_EQ(shuffled["profile"]["powerupQuantities"]["Shuffle"], 1);
  EXPECT_EQ(shuffled["selectingPowerup"], "None");

  const Json fuse = folder.ReadJson("fuse.json");
  EXPECT_EQ(fuse["lockTouch"], true);  // the bomb sits 2.5 s before the area bursts
  const Json bombed = folder.ReadJson("bombed.json");
  EXPECT_EQ(TilesOnBoard(bombed["match"]), 91);
  EXPECT_EQ(bombed["profile"]["powerupQuantities"]["Bomb"], 1);
  EXPECT_GT(bombed["match"]["score"].get<int>(), 0);
}

// The match is saved with every turn, so a run that ends in the middle of an animation resumes
// exactly where the rules left it.
TEST(AnimatedPlay, AMatchEndedMidAnimationResumesExactly) {
  RunFolder folder;
  folder.StoreProfile({{"isSingleTap", true}});
  const RunResult first = folder.Run("wait_idle\n"
                                     "tap_cell 0 0\ntap_cell 1 0\ntap_cell 2 0\ntap_cell 3 0\n"
                                     "wait_idle\n"
                                     "tap_cell 4 0\ntap_cell 5 0\ntap_cell 6 0\ntap_cell 7 0\n"
                                     "wait 0.05\n"
                                     "dump " + folder.File("cut.json") + "\n"
                                     "quit\n",
                                     "--scene MainGame --seed 13");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const Json cut = folder.ReadJson("cut.json");
  const RunResult second = folder.Run("wait_idle\n"
                                      "dump " + folder.File("resumed.json") + "\n"
                                      "quit\n",
                                      "--scene MainGame");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const Json resumed = folder.ReadJson("resumed.json");
  for (const char* member : {"stage", "score", "lastScore", "isStageClear", "turn", "tiles", "sprIndice", "GameState"}) {
    EXPECT_EQ(resumed["match"][member], cut["match"][member]) << member;
  }
  EXPECT_EQ(resumed["animating"], false);
}

}  // namespace
}  // namespace TundrelScenario
