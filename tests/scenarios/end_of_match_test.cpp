#include <gtest/gtest.h>

#include <fstream>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

// A saved match at stage 0 with 40 points and two rows of tiles in which the only pair is the red
// one in the bottom-left corner: popping it leaves 18 tiles (too many for a bonus) and no pair, so
// the stage ends below its target.
void StoreLastPairMatch(const RunFolder& folder) {
  Json tiles = Json::array();
  for (int col = 0; col < 10; ++col) tiles.push_back(Json(std::vector<Json>(10, nullptr)));
  auto put = [&tiles](int id, int typeId, int col, int row) {
    tiles[col][row] = {{"id", id}, {"typeId", typeId}, {"pos", {{"col", col}, {"row", row}}}};
  };
  const int bottom[10] = {0, 0, 1, 2, 3, 4, 1, 2, 3, 4};
  const int above[10] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2};
  for (int col = 0; col < 10; ++col) {
    put(col, bottom[col], col, 0);
    put(10 + col, above[col], col, 1);
  }
  const Json match = {{"stage", 0},          {"score", 40},  {"lastScore", 0},
                      {"isStageClear", false}, {"isShowRandomGift", false}, {"turn", 3},
                      {"tiles", tiles},        {"sprIndice", {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}},
                      {"Version", 7},          {"GameState", 2}};
  std::filesystem::create_directories(folder.DataDir());
  std::ofstream(folder.DataDir() / "SaveGame.data") << match.dump();
}

TEST(EndOfMatch, ALostMatchShowsGameOverAndNewGameStartsAFreshOne) {
  RunFolder folder;
  const std::string popTheLastPair = "expect_text textScore 40\ntap_cell 0 0\ntap_cell 1 0\nwait_idle\n";
  StoreLastPairMatch(folder);
  const RunResult lose = folder.Run(popTheLastPair +
                                    "dump " + folder.File("ended.json") + "\n"
                                    "expect_text textFinalScore Score 60\n"
                                    "tap_cell 2 0\n"  // the board no longer takes taps
                                    "dump " + folder.File("still.json") + "\n"
                                    "quit\n",
                                    "--scene MainGame");
  ASSERT_EQ(lose.exitCode, 0) << lose.output;
  const Json ended = folder.ReadJson("ended.json");
  EXPECT_EQ(ended["match"]["GameState"], 3);
  EXPECT_EQ(ended["match"]["score"], 60);  // 40 + 5 x 2 x 2, and no bonus
  EXPECT_EQ(ended["popups"], Json::array({"panelGameOver"}));
  EXPECT_FALSE(std::filesystem::exists(folder.DataDir() / "SaveGame.data"));
  EXPECT_EQ(folder.ReadJson("still.json")["match"], ended["match"]);

  StoreLastPairMatch(folder);
  const RunResult again = folder.Run(popTheLastPair +
                                     "press buttonNewGame\n"
                                     "dump " + folder.File("new.json") + "\n"
                                     "quit\n",
                                     "--scene MainGame --seed 11");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const Json fresh = folder.ReadJson("new.json");
  EXPECT_EQ(fresh["match"]["GameState"], 2);
  EXPECT_EQ(fresh["match"]["score"], 0);
  EXPECT_EQ(fresh["popups"], Json::array());
  EXPECT_TRUE(std::filesystem::exists(folder.DataDir() / "SaveGame.data"));
}

}  // namespace
}  // namespace TundrelScenario
