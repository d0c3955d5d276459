#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "game_run.h"

namespace TundrelScenario {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The shipped configuration beside the game the tests run.
Json ShippedConfig(const std::string& name) {
  std::ifstream in(fs::path(TUNDREL_EXE).parent_path() / "assets" / "config" / name);
  return Json::parse(in);
}

// A board in the match file's form, reduced to colours, with the game's own pop, fall and
// close-up; enough to plan taps that each pop a group.
class Board {
 public:
  explicit Board(const Json& match) {
    for (int col = 0; col < 10; ++col) {
      for (int row = 0; row < 10; ++row) {
        const Json& tile = match["tiles"][col][row];
        _cells[col][row] = tile.is_null() ? -1 : tile["typeId"].get<int>();
      }
    }
  }
  std::vector<std::pair<int, int>> Group(int col, int row) const {
    std::vector<std::pair<int, int>> group;
    const int colour = At(col, row);
    if (colour < 0) return group;
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> open{{col, row}};
    while (!open.empty()) {
      const auto [c, r] = open.back();
      open.pop_back();
      if (At(c, r) != colour || !seen.insert({c, r}).second) continue;
      group.push_back({c, r});
      open.insert(open.end(), {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}});
    }
    return group;
  }
  // The cell of the largest group, bottom row first among equals; none when no group is left.
  std::optional<std::pair<int, int>> Biggest() const {
    std::optional<std::pair<int, int>> best;
    std::size_t size = 1;
    for (int row = 0; row < 10; ++row) {
      for (int col = 0; col < 10; ++col) {
        const std::size_t here = Group(col, row).size();
        if (here > size) {
          size = here;
          best = {{col, row}};
        }
      }
    }
    return best;
  }
  void Pop(int col, int row) {
    for (const auto& [c, r] : Group(col, row)) _cells[c][r] = -1;
    std::vector<std::array<int, 10>> columns;
    for (auto& column : _cells) {
      std::array<int, 10> fallen;
      fallen.fill(-1);
      int next = 0;
      for (int colour : column) {
        if (colour >= 0) fallen[next++] = colour;
      }
      if (next > 0) columns.push_back(fallen);
    }
    for (auto& column : _cells) column.fill(-1);
    for (std::size_t c = 0; c < columns.size(); ++c) _cells[c] = columns[c];
  }
  int At(int col, int row) const { return col < 0 || col > 9 || row < 0 || row > 9 ? -1 : _cells[col][row]; }

 private:
  std::array<std::array<int, 10>, 10> _cells{};
};

// Taps that pop `turns` groups in a row, biggest first, as a script.
std::string PopTurns(const Json& match, int turns) {
  Board board(match);
  std::string script;
  for (int i = 0; i < turns; ++i) {
    const auto cell = board.Biggest();
    if (!cell) break;
    script += "tap_cell " + std::to_string(cell->first) + " " + std::to_string(cell->second) + "\nwait_idle\n";
    board.Pop(cell->first, cell->second);
  }
  return script;
}

// One data folder played by several runs of the game, each of which may end without "quit" in
// the middle of an animation (a kill, as far as the game can tell); the profile is prepared in
// the stored settings before the first run.
class RewardsAndShopTest : public ::testing::Test {
 protected:
  RewardsAndShopTest() {
    profile = {{"receiveWelcomeGift", true}, {"coin", 0}, {"highscore", 0}, {"enableSound", false},
               {"enableMusic", false}, {"isSingleTap", true}, {"totalPlayedStage", 0}, {"currentRandomStep", 0},
               {"lastReceivedRewardStage", 0}, {"maxStage", 0}, {"unlockedRandomGift", false},
               {"useFreeContinue", false}, {"lastSpinTime", 0}, {"firstLaunchTime", 1}, {"lastWatchAdsShop", 0},
               {"matchRecords", Json::array()},
               {"powerupQuantities", {{"ChangeColor", 3}, {"Shuffle", 3}, {"Rocket", 3}, {"Bomb", 3}}},
               {"powerupUnlocked", {{"ChangeColor", false}, {"Shuffle", false}, {"Rocket", false}, {"Bomb", false}}}};
  }
  void WriteProfile() {
    fs::create_directories(folder.DataDir());
    std::ofstream(folder.DataDir() / "settings.json") << Json{{"TD_UserData", profile.dump()}}.dump();
  }
  Json StoredProfile() const {
    std::ifstream in(folder.DataDir() / "settings.json");
    return Json::parse(Json::parse(in)["TD_UserData"].get<std::string>());
  }
  // Runs a script that must succeed; `kill` leaves out the closing "quit".
  void Play(const std::string& script, int seed = 1) {
    const RunResult run = folder.Run(script, "--seed " + std::to_string(seed));
    ASSERT_EQ(run.exitCode, 0) << script << "\n" << run.output;
  }
  Json Dump(const std::string& name) const { return folder.ReadJson(name); }
  std::string DumpTo(const std::string& name) const { return "dump " + folder.File(name) + "\n"; }
  std::vector<std::string> Popups(const std::string& name) const {
    return Dump(name)["popups"].get<std::vector<std::string>>();
  }
  static bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }
  // Starts a match from the menu and leaves it saved; the board is in "start.json".
  void StartMatch() {
    WriteProfile();
    Play("wait_idle\npress buttonNewGame\nwait_idle\n" + DumpTo("start.json") + "quit\n");
  }
  // Continues the saved match and plays five turns; false when no gift came at the roll.
  bool PlayToTheGift(int seed, const std::string& then) {
    const std::string script = "wait_idle\npress buttonContinue\nwait_idle\n" +
                               PopTurns(Dump("start.json")["match"], 5) + "press buttonRandomGift\n" + then;
    return folder.Run(script, "--seed " + std::to_string(seed)).exitCode == 0;
  }
  // Restores the data folder of a started match, so another seed can roll for the gift.
  void Snapshot() { fs::copy(folder.DataDir(), folder.Path() / "snapshot", fs::copy_options::recursive); }
  void Restore() {
    fs::remove_all(folder.DataDir());
    fs::copy(folder.Path() / "snapshot", folder.DataDir(), fs::copy_options::recursive);
  }
  // A gift offered after the configured turns, opened and a box picked; the reveal is showing.
  void OpenAGift(const std::string& then) {
    profile["unlockedRandomGift"] = true;
    StartMatch();
    Snapshot();
    const std::string open = "wait 1.5\npress gift1\nwait 0.6\n" + DumpTo("reveal.json") + then;
    for (int seed = 1; seed <= 12; ++seed) {
      if (PlayToTheGift(seed, open)) return;
      Restore();
    }
    FAIL() << "no gift was offered with twelve seeds at a rate of "
           << ShippedConfig("level.json")["randomRewardConfig"]["ratePerStage"];
  }

  RunFolder folder;
  Json profile;
};

TEST_F(RewardsAndShopTest, AGiftIsTakenOnceAndSurvivesAKillDuringItsCoinFlight) {
  OpenAGift("press buttonX1\nwait 0.3\n");
  const Json coins = ShippedConfig("level.json")["randomRewardConfig"]["coins"];
  ASSERT_TRUE(Has(Dump("reveal.json")["popups"], "LevelUpRewardPopupUI"));
  const int before = Dump("reveal.json")["profile"]["coin"];
  const int after = StoredProfile()["coin"];
  EXPECT_NE(std::find(coins.begin(), coins.end(), after - before), coins.end()) << after - before;

  // The next run pays nothing more and offers no second gift in this match.
  Play("wait_idle\n" + DumpTo("menu.json") + "quit\n");
  EXPECT_EQ(Dump("menu.json")["profile"]["coin"], after);
}

TEST_F(RewardsAndShopTest, AGiftWhoseButtonWasFlyingAtAKillFliesAgainInTheContinuedMatchUntilPaid) {
  profile["unlockedRandomGift"] = true;
  StartMatch();
  Snapshot();
  // The run ends two seconds into the button's flight, unpressed.
  bool offered = false;
  for (int seed = 1; seed <= 12 && !offered; ++seed) {
    const std::string script = "wait_idle\npress buttonContinue\nwait_idle\n" +
                               PopTurns(Dump("start.json")["match"], 5) + "wait 2\n" + DumpTo("flying.json");
    ASSERT_EQ(folder.Run(script, "--seed " + std::to_string(seed)).exitCode, 0);
    offered = Dump("flying.json")["match"].value("isRandomGiftOnOffer", false);
    if (!offered) Restore();
  }
  ASSERT_TRUE(offered) << "no gift was offered with twelve seeds";
  const auto savedMatch = [this] {
    std::ifstream in(folder.DataDir() / "SaveGame.data");
    return Json::parse(in);
  };
  EXPECT_EQ(savedMatch()["isRandomGiftOnOffer"], true);

  // Continued, the gift flies in again; taking its coins ends the offer in the same write.
  const int before = StoredProfile()["coin"];
  Play("wait_idle\npress buttonContinue\nwait 1\npress buttonRandomGift\nwait 1.5\npress gift1\nwait 0.6\n"
       "press buttonX1\nwait 0.3\n");
  const Json coins = ShippedConfig("level.json")["randomRewardConfig"]["coins"];
  const int paid = StoredProfile()["coin"].get<int>() - before;
  EXPECT_NE(std::find(coins.begin(), coins.end(), paid), coins.end()) << paid;
  EXPECT_FALSE(savedMatch().contains("isRandomGiftOnOffer"));

  // Paid once: the next continue brings no gift.
  const RunResult again = folder.Run("wait_idle\npress buttonContinue\nwait 1\npress buttonRandomGift\nquit\n");
  EXPECT_NE(again.exitCode, 0);
  EXPECT_NE(again.output.find("is not active"), std::string::npos) << again.output;
}

TEST_F(RewardsAndShopTest, ASkippedVideoPaysNothingAndACompletedOneDoublesTheGiftOnce) {
  OpenAGift("press buttonX2\nwait 1\nads skip\nwait 0.5\n" + DumpTo("skipped.json") +
            "press buttonX2\nwait 1\nads complete\nwait 0.3\n" + DumpTo("doubled.json"));
  const int before = Dump("reveal.json")["profile"]["coin"];
  EXPECT_EQ(Dump("skipped.json")["profile"]["coin"], before);
  EXPECT_EQ(Dump("skipped.json")["profile"]["currentRandomStep"], 0);
  const int doubled = Dump("doubled.json")["profile"]["coin"];
  const Json coins = ShippedConfig("level.json")["randomRewardConfig"]["coins"];
  EXPECT_EQ((doubled - before) % 2, 0);
  EXPECT_NE(std::find(coins.begin(), coins.end(), (doubled - before) / 2), coins.end()) << doubled - before;
  EXPECT_EQ(Dump("doubled.json")["profile"]["currentRandomStep"], 1);

  Play("wait_idle\n" + DumpTo("menu.json") + "quit\n");
  EXPECT_EQ(Dump("menu.json")["profile"]["coin"], doubled);
}

TEST_F(RewardsAndShopTest, TheChestOfTheStageIsClaimedOnceWithExactlyTheConfiguredAmounts) {
  const Json chest = ShippedConfig("level.json")["levelRewardConfigs"][0];
  const int stage = chest["stage"];
  profile["coin"] = 500;
  profile["maxStage"] = stage;  // the record's stage was reached
  profile["matchRecords"] = Json::array({{{"stage", stage}, {"score", 5000}, {"isPlaying", false}}});
  WriteProfile();
  // Restart the record at the chest's stage and leave the match saved after one turn.
  Play("wait_idle\npress buttonMyRecord\nwait 1\npress record0Price\nwait_idle\n" + DumpTo("restarted.json") +
       "quit\n");
  ASSERT_EQ(Dump("restarted.json")["match"]["stage"], stage);
  const Json before = StoredProfile();

  // Continue it: the chest is due; claim it and close the game while the icons fly.
  // The chest flies in from off the screen after the queued animations; it is pressed once in reach.
  Play("wait_idle\npress buttonContinue\nwait_idle\nwait 1.5\npress buttonStageReward\nwait 1\npress buttonOpen\n"
       "wait 2.5\npress buttonClaim\nwait 0.4\n");
  const Json after = StoredProfile();
  EXPECT_EQ(after["coin"].get<int>(), before["coin"].get<int>() + chest["numCoin"].get<int>());
  EXPECT_EQ(after["powerupQuantities"]["ChangeColor"].get<int>(),
            before["powerupQuantities"]["ChangeColor"].get<int>() + chest["numChangeColor"].get<int>());
  EXPECT_EQ(after["powerupQuantities"]["Rocket"].get<int>(),
            before["powerupQuantities"]["Rocket"].get<int>() + chest["numRocket"].get<int>());
  EXPECT_EQ(after["lastReceivedRewardStage"], stage);

  // Claimed: continuing again offers no chest, and nothing is paid twice.
  const RunResult again = folder.Run("wait_idle\npress buttonContinue\nwait_idle\npress buttonStageReward\n");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("button \"buttonStageReward\" is not active"), std::string::npos) << again.output;
  EXPECT_EQ(StoredProfile()["coin"], after["coin"]);
}

// The menu's chest as a player meets it: claimed once, the button locks in the same visit (the
// profile's save reaches the menu in the frame's signal delivery) and nothing more is paid.
TEST_F(RewardsAndShopTest, TheMenusChestLocksAsSoonAsItIsClaimed) {
  const Json chest = ShippedConfig("level.json")["levelRewardConfigs"][0];
  profile["coin"] = 500;
  profile["maxStage"] = chest["stage"];
  WriteProfile();
  const RunResult run = folder.Run(
      "wait_idle\npress buttonChest\nwait 1\npress buttonOpen\nwait 2.5\npress buttonClaim\nwait 3.5\n"
      "press buttonChest\n");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("button \"buttonChest\" is not interactable"), std::string::npos) << run.output;
  const Json after = StoredProfile();
  EXPECT_EQ(after["coin"].get<int>(), 500 + chest["numCoin"].get<int>());
  EXPECT_EQ(after["lastReceivedRewardStage"], chest["stage"]);
}

TEST_F(RewardsAndShopTest, TheFirstUnlockOpensItsPopupAgainAfterAKillAndItsTutorialCannotBeLeft) {
  const int stage = ShippedConfig("level.json")["stageUnlockChangeColor"];
  profile["coin"] = 500;
  profile["matchRecords"] = Json::array({{{"stage", stage}, {"score", 1000}, {"isPlaying", false}}});
  WriteProfile();
  Play("wait_idle\npress buttonMyRecord\nwait 1\npress record0Price\nwait_idle\nquit\n");
  // Continued at the unlock's stage: the popup opens; the game is closed while it shows.
  Play("wait_idle\npress buttonContinue\nwait_idle\n" + DumpTo("unlock.json"));
  ASSERT_TRUE(Has(Popups("unlock.json"), "UnlockItemPopupUI"));
  EXPECT_FALSE(StoredProfile()["powerupUnlocked"]["ChangeColor"].get<bool>());

  Play("wait_idle\npress buttonContinue\nwait_idle\n" + DumpTo("again.json") +
       "press buttonCloseUnlock\nwait 1\n" + DumpTo("tutorial.json") +
       "tap_cell 0 0\nwait 0.5\n" + DumpTo("tapped.json") +
       "press powerupChangeColor\nwait 0.6\ntap_cell 0 0\nwait 0.5\n" + DumpTo("picker.json") +
       "press colour0\nwait_idle\n" + DumpTo("changed.json") + "quit\n");
  ASSERT_TRUE(Has(Popups("again.json"), "UnlockItemPopupUI")) << "the unlock was not lost";
  EXPECT_TRUE(Dump("tutorial.json")["profile"]["powerupUnlocked"]["ChangeColor"].get<bool>());
  EXPECT_FALSE(Has(Popups("tutorial.json"), "UnlockItemPopupUI"));
  // A tap beside the tutorial changes nothing, before and after the powerup is pressed.
  EXPECT_EQ(Dump("tapped.json")["match"]["tiles"], Dump("tutorial.json")["match"]["tiles"]);
  EXPECT_EQ(Dump("picker.json")["match"]["tiles"], Dump("tutorial.json")["match"]["tiles"]);
  EXPECT_EQ(Dump("picker.json")["selectingPowerup"], "ChangeColor");
  EXPECT_EQ(Dump("changed.json")["match"]["tiles"][5][3]["typeId"], 0);
  EXPECT_EQ(Dump("changed.json")["selectingPowerup"], "None");
}

TEST_F(RewardsAndShopTest, AnEmptyPowerupOpensTheShopWhereAPackMovesTheExactCoinsIntoStock) {
  const Json shop = ShippedConfig("shop.json");
  Json page;
  for (const Json& candidate : shop["pages"]) {
    if (candidate["type"] == "Rocket") page = candidate;
  }
  const Json pack = page["items"][1];
  const int cheapest = page["items"][0]["price"];
  profile["coin"] = pack["price"];
  profile["powerupQuantities"]["Rocket"] = 0;
  profile["powerupUnlocked"] = {{"ChangeColor", true}, {"Shuffle", true}, {"Rocket", true}, {"Bomb", true}};
  WriteProfile();
  ASSERT_GT(cheapest, 0);
  Play("wait_idle\npress buttonNewGame\nwait_idle\npress powerupRocket\nwait 0.6\n" + DumpTo("shop.json") +
       "press shopItem1\nwait 0.1\n" + DumpTo("bought.json") + "press shopItem0\nwait 0.6\n" + DumpTo("short.json"));
  EXPECT_TRUE(Has(Popups("shop.json"), "ShopPopupUI"));
  EXPECT_EQ(Dump("shop.json")["selectingPowerup"], "None");
  EXPECT_EQ(Dump("bought.json")["profile"]["coin"], 0);
  EXPECT_EQ(Dump("bought.json")["profile"]["powerupQuantities"]["Rocket"], pack["quantity"]);
  // Too few coins for even the cheapest pack: nothing changes.
  EXPECT_EQ(Dump("short.json")["profile"]["coin"], 0);
  EXPECT_EQ(Dump("short.json")["profile"]["powerupQuantities"]["Rocket"], pack["quantity"]);
  // Closed without a quit: the purchase is kept.
  EXPECT_EQ(StoredProfile()["coin"], 0);
  EXPECT_EQ(StoredProfile()["powerupQuantities"]["Rocket"], pack["quantity"]);
}

}  // namespace
}  // namespace TundrelScenario
