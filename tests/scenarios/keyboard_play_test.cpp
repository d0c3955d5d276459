#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

constexpr int kSize = 10;
constexpr int kFirstTarget = 1000;

// A board as the match file holds it, [col][row] from the lower left, -1 for an empty cell, with
// the rules a player relies on worked out here on their own: groups join along edges, cats fall
// into the gaps and emptied columns close up to the left.
struct KeyPlayBoard {
  std::array<std::array<int, kSize>, kSize> cells{};

  static KeyPlayBoard From(const Json& match) {
    KeyPlayBoard board;
    for (int c = 0; c < kSize; ++c) {
      for (int r = 0; r < kSize; ++r) {
        const Json& tile = match["tiles"][c][r];
        board.cells[c][r] = tile.is_null() ? -1 : tile["typeId"].get<int>();
      }
    }
    return board;
  }
  int At(int c, int r) const { return c < 0 || c >= kSize || r < 0 || r >= kSize ? -1 : cells[c][r]; }
  std::vector<std::pair<int, int>> GroupAt(int col, int row) const {
    std::vector<std::pair<int, int>> group;
    const int colour = At(col, row);
    if (colour < 0) return group;
    std::vector<std::pair<int, int>> open{{col, row}};
    while (!open.empty()) {
      const auto [c, r] = open.back();
      open.pop_back();
      if (At(c, r) != colour || std::find(group.begin(), group.end(), std::pair{c, r}) != group.end()) continue;
      group.push_back({c, r});
      open.insert(open.end(), {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}});
    }
    return group;
  }
  // The cell of the largest group (the lowest, then leftmost cell of the first such group found).
  std::pair<int, int> LargestGroup() const {
    std::pair<int, int> best{-1, -1};
    std::size_t size = 1;
    for (int r = 0; r < kSize; ++r) {
      for (int c = 0; c < kSize; ++c) {
        const std::size_t n = GroupAt(c, r).size();
        if (n > size) {
          size = n;
          best = {c, r};
        }
      }
    }
    return best;
  }
  void Pop(const std::vector<std::pair<int, int>>& group) {
    for (const auto& [c, r] : group) cells[c][r] = -1;
    std::array<std::array<int, kSize>, kSize> packed{};
    for (auto& column : packed) column.fill(-1);
    int to = 0;
    for (int c = 0; c < kSize; ++c) {
      int row = 0;
      for (int r = 0; r < kSize; ++r) {
        if (cells[c][r] >= 0) packed[to][row++] = cells[c][r];
      }
      if (row > 0) ++to;
    }
    cells = packed;
  }
  int Count() const {
    int n = 0;
    for (const auto& column : cells) n += static_cast<int>(std::count_if(column.begin(), column.end(), [](int v) { return v >= 0; }));
    return n;
  }
};

// The keys that take the cursor from one cell to another: across first, then up or down.
void Walk(std::pair<int, int>& cursor, std::pair<int, int> to, std::string& script) {
  for (; cursor.first < to.first; ++cursor.first) script += "key Right\n";
  for (; cursor.first > to.first; --cursor.first) script += "key Left\n";
  for (; cursor.second < to.second; ++cursor.second) script += "key Up\n";
  for (; cursor.second > to.second; --cursor.second) script += "key Down\n";
}

// A whole first stage played with the arrow keys and Enter alone: the test picks the largest group
// each turn on its own model of the board, walks the cursor to it and presses Enter twice (the
// first shows the group, the second pops it), then checks the game scored exactly that and moved
// on to the second stage. Then the next stage's unlock dialog and the colour-change tutorial are
// answered by keyboard too: Enter on the dialog's button, 1 for the powerup, Enter on the colour.
TEST(KeyboardPlay, AWholeStageIsPlayedWithTheArrowsAndEnter) {
  RunFolder folder;
  const RunResult start = folder.Run("wait_idle\ndump " + folder.File("start.json") + "\nquit\n", "--scene MainGame --seed 5");
  ASSERT_EQ(start.exitCode, 0) << start.output;
  KeyPlayBoard board = KeyPlayBoard::From(folder.ReadJson("start.json")["match"]);
  ASSERT_EQ(board.Count(), 100);

  std::string script = "wait_idle\nexpect_text textTarget 1,000\n";
  // The first key shows the cursor in the middle of the board without moving it.
  script += "key Up\n";
  std::pair<int, int> cursor{4, 4};
  int score = 0;
  int turns = 0;
  for (auto cell = board.LargestGroup(); cell.first >= 0; cell = board.LargestGroup()) {
    const auto group = board.GroupAt(cell.first, cell.second);
    Walk(cursor, cell, script);
    script += "key Return\nkey Return\nwait_idle\n";
    score += 5 * static_cast<int>(group.size() * group.size());
    board.Pop(group);
    ++turns;
  }
  const int left = board.Count();
  score += std::max(0, 2000 - 20 * left * left);
  ASSERT_GE(score, kFirstTarget) << "this seed's board does not reach the target by the largest groups";
  script += "dump " + folder.File("cleared.json") + "\n";
  // The next stage opens with the colour change unlocked: its dialog, then its tutorial.
  script += "key Tab\nkey Return\nwait 1\nwait_idle\ndump " + folder.File("tutorial.json") + "\n";
  script += "key 1\nwait 1\ndump " + folder.File("picker.json") + "\n";
  script += "key Tab\nkey Return\nwait 1\nwait_idle\ndump " + folder.File("taught.json") + "\nquit\n";

  const RunResult run = folder.Run(script, "--scene MainGame");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json cleared = folder.ReadJson("cleared.json");
  EXPECT_EQ(cleared["match"]["stage"], 1) << "after " << turns << " turns";
  EXPECT_EQ(cleared["match"]["score"], score);
  EXPECT_EQ(cleared["popups"], Json::array({"UnlockItemPopupUI"}));

  const Json tutorial = folder.ReadJson("tutorial.json");
  EXPECT_EQ(tutorial["popups"], Json::array({"tutorialTipPopupUI"}));
  const Json picker = folder.ReadJson("picker.json");
  EXPECT_EQ(picker["selectingPowerup"], "ChangeColor");
  EXPECT_EQ(picker["popups"], Json::array({"changeTileColorUI"}));
  const Json taught = folder.ReadJson("taught.json");
  EXPECT_EQ(taught["selectingPowerup"], "None");
  EXPECT_EQ(taught["popups"], Json::array());
  EXPECT_EQ(taught["match"]["tiles"][5][3]["typeId"], 0) << "the tutorial paints its cat in the taught colour";
}

// Escape on the game screen disarms an armed powerup, opens the menu, and backs out of it; in the
// menu Tab and Enter reach its switches. A switch pressed by Enter is pressed as by a finger.
TEST(KeyboardPlay, EscapeDisarmsOpensTheMenuAndClosesItAndTabReachesItsButtons) {
  RunFolder folder;
  folder.StoreProfile({{"powerupQuantities", {{"ChangeColor", 2}, {"Shuffle", 2}, {"Rocket", 2}, {"Bomb", 2}}},
                       {"powerupUnlocked", {{"ChangeColor", true}, {"Shuffle", true}, {"Rocket", true}, {"Bomb", true}}}});
  const auto dump = [&folder](const std::string& name) { return "dump " + folder.File(name + ".json") + "\n"; };
  const RunResult run = folder.Run("wait_idle\n"
                                   "key 3\n" + dump("armed") +
                                   "key Escape\nwait 0.5\n" + dump("disarmed") +
                                   "key Escape\nwait 0.6\n" + dump("menu") +
                                   // The first Tab shows the focus on the close button, the top one.
                                   "key Tab\nkey Tab\nkey Return\n" + dump("music") +
                                   "key Escape\nwait 0.6\n" + dump("closed") + "quit\n",
                                   "--scene MainGame --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("armed.json")["selectingPowerup"], "Rocket");
  EXPECT_EQ(folder.ReadJson("disarmed.json")["selectingPowerup"], "None");
  EXPECT_EQ(folder.ReadJson("menu.json")["popups"], Json::array({"settingPopupUI"}));
  const Json music = folder.ReadJson("music.json");
  EXPECT_EQ(music["profile"]["enableMusic"], false);
  EXPECT_EQ(music["popups"], Json::array({"settingPopupUI"}));
  EXPECT_EQ(folder.ReadJson("closed.json")["popups"], Json::array());
}

// On the main menu a dialog that must be answered (the welcome gift) ignores Escape and is answered
// with Tab and Enter; a dialog with a way out closes on Escape; with nothing open Escape does
// nothing at all.
TEST(KeyboardPlay, OnTheMainMenuEscapeClosesOnlyWhatCanBeClosed) {
  RunFolder folder;
  const auto dump = [&folder](const std::string& name) { return "dump " + folder.File(name + ".json") + "\n"; };
  const RunResult run = folder.Run("wait 1\n" + dump("welcome") +
                                   "key Escape\nwait 0.6\n" + dump("stays") +
                                   "key Tab\nkey Return\nwait 2\nwait_idle\n" + dump("claimed") +
                                   // The settings button is the first of the menu, at its top left.
                                   "key Tab\nkey Return\nwait 0.6\n" + dump("settings") +
                                   "key Escape\nwait 0.6\n" + dump("closed") +
                                   "key Escape\nwait 0.6\n" + dump("nothing") + "quit\n",
                                   "--seed 7");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.ReadJson("welcome.json")["popups"], Json::array({"WelcomeGiftPopup"}));
  EXPECT_EQ(folder.ReadJson("stays.json")["popups"], Json::array({"WelcomeGiftPopup"}));
  const Json claimed = folder.ReadJson("claimed.json");
  EXPECT_EQ(claimed["popups"], Json::array());
  EXPECT_EQ(claimed["profile"]["coin"], 30);
  EXPECT_EQ(folder.ReadJson("settings.json")["popups"], Json::array({"settingPopupUI"}));
  EXPECT_EQ(folder.ReadJson("closed.json")["popups"], Json::array());
  const Json nothing = folder.ReadJson("nothing.json");
  EXPECT_EQ(nothing["scene"], "MainMenu");
  EXPECT_EQ(nothing["popups"], Json::array());
}

}  // namespace
}  // namespace TundrelScenario
