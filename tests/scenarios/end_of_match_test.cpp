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

// A profile that has used its free continue and holds `coins` coins.
void StoreProfile(const RunFolder& folder, bool usedFreeContinue, int coins) {
  const Json profile = {{"useFreeContinue", usedFreeContinue}, {"coin", coins}};
  std::filesystem::create_directories(folder.DataDir());
  std::ofstream(folder.DataDir() / "settings.json") << Json{{"TD_UserData", profile.dump()}}.dump();
}

// Resumes the stored match and pops its last pair with two taps (double-tap mode).
const std::string kPopTheLastPair = "wait_idle\nexpect_text textScore 40\ntap_cell 0 0\ntap_cell 0 0\nwait_idle\n";

TEST(EndOfMatch, ALostStageOffersAFreeContinueThatReplaysItFromItsStartScore) {
  RunFolder folder;
  StoreLastPairMatch(folder);
  const RunResult lose = folder.Run(kPopTheLastPair +
                                    "dump " + folder.File("ended.json") + "\n"
                                    "expect_text textLoseScore 60\n"
                                    "expect_text textLoseTarget 1,000\n"
                                    "tap_cell 2 1\n"  // the board no longer takes taps
                                    "dump " + folder.File("still.json") + "\n"
                                    "press buttonContinueFree\n"
                                    "wait_idle\n"
                                    "dump " + folder.File("continued.json") + "\n"
                                    "expect_text textScore 0\n"
                                    "expect_text textStage 1\n"
                                    "quit\n",
                                    "--scene MainGame --seed 3");
  ASSERT_EQ(lose.exitCode, 0) << lose.output;
  const Json ended = folder.ReadJson("ended.json");
  EXPECT_EQ(ended["match"]["GameState"], 3);
  EXPECT_EQ(ended["match"]["score"], 60);  // 40 + 5 x 2 x 2, and no bonus for 18 tiles
  EXPECT_EQ(ended["popups"], Json::array({"losePopupUI"}));
  EXPECT_EQ(ended["animating"], false);
  EXPECT_EQ(ended["profile"]["highscore"], 60);
  EXPECT_EQ(folder.ReadJson("still.json")["match"], ended["match"]);

  const Json continued = folder.ReadJson("continued.json");
  EXPECT_EQ(continued["match"]["GameState"], 2);
  EXPECT_EQ(continued["match"]["stage"], 0);
  EXPECT_EQ(continued["match"]["score"], 0);  // the score the stage started with
  EXPECT_EQ(continued["popups"], Json::array());
  EXPECT_EQ(continued["profile"]["useFreeContinue"], true);
  EXPECT_TRUE(std::filesystem::exists(folder.DataDir() / "SaveGame.data"));
}

TEST(EndOfMatch, OnceTheFreeContinueIsUsedAContinueCostsCoins) {
  RunFolder folder;
  StoreLastPairMatch(folder);
  StoreProfile(folder, true, 5);
  const RunResult run = folder.Run(kPopTheLastPair +
                                   "expect_text buttonContinuePriceLabel Continue 2\n"
                                   "press buttonContinuePrice\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("paid.json") + "\n"
                                   "quit\n",
                                   "--scene MainGame --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json paid = folder.ReadJson("paid.json");
  EXPECT_EQ(paid["profile"]["coin"], 3);
  EXPECT_EQ(paid["match"]["GameState"], 2);
  EXPECT_EQ(paid["match"]["score"], 0);

  StoreLastPairMatch(folder);
  StoreProfile(folder, true, 1);
  const RunResult poor = folder.Run(kPopTheLastPair + "press buttonContinuePrice\n", "--scene MainGame");
  EXPECT_EQ(poor.exitCode, 1);
  EXPECT_NE(poor.output.find("is not interactable"), std::string::npos) << poor.output;
}

}  // namespace
}  // namespace TundrelScenario
