// Classic matches played by the real executable: chosen in the menu's chooser, played to their end
// with the hint's moves, cut short in the middle of a pop and resumed, and kept apart from the stage
// game's match in both directions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_run.h"
#include "rules/classic_hint.h"
#include "rules/classic_match.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using Tundrel::ClassicGoal;
using Tundrel::ClassicHint;
using Tundrel::ClassicMatch;
using Tundrel::TilePos;

std::string ReadStored(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The hint's choice on each board from `match` on, at most `limit` moves: the cells to tap, with
// `match` left as those pops leave it.
std::vector<TilePos> HintLine(ClassicMatch& match, int limit = 1'000) {
  std::vector<TilePos> line;
  while (!match.Ended() && static_cast<int>(line.size()) < limit) {
    ClassicHint hint(match.Board(), match.Choice().goal, match.Score());
    hint.Solve();
    const std::vector<TilePos> group = hint.BestGroup();
    if (group.empty()) break;
    line.push_back(group.front());
    match.Pop(group.front().col, group.front().row);
  }
  return line;
}

// A stored match as the dumps read it.
Json Plain(const ClassicMatch& match) { return Json::parse(match.ToJson().dump()); }

std::string Taps(const std::vector<TilePos>& cells) {
  std::string script;
  for (const TilePos cell : cells) {
    script += "tap_cell " + std::to_string(cell.col) + " " + std::to_string(cell.row) + "\nwait_idle\n";
  }
  return script;
}

class ClassicPlayTest : public ::testing::Test {
 protected:
  ClassicPlayTest() {
    // A profile past its welcome gift, popping with one tap.
    folder.StoreProfile({{"receiveWelcomeGift", true}, {"isSingleTap", true}, {"enableSound", false},
                         {"enableMusic", false}});
  }
  void Play(const std::string& script, int seed = 5) {
    const RunResult run = folder.Run(script, "--seed " + std::to_string(seed));
    ASSERT_EQ(run.exitCode, 0) << script << "\n" << run.output;
  }
  std::string DumpTo(const std::string& name) const { return "dump " + folder.File(name) + "\n"; }
  // Picks a small board of three colours with the goal in the menu's chooser and plays it; the new
  // board is in "start.json".
  void StartSmall(const char* goalButton) {
    Play(std::string("expect_scene MainMenu\npress buttonClassic\nwait 0.6\npress buttonClassicSmall\n"
                     "press buttonClassicColours3\npress ") +
         goalButton + "\npress buttonClassicPlay\nwait_idle\nexpect_scene ClassicGame\n" + DumpTo("start.json") +
         "quit\n");
  }
  ClassicMatch Stored(const std::string& dump) const {
    return ClassicMatch::FromJson(folder.ReadJson(dump)["classic"]);
  }

  RunFolder folder;
};

TEST_F(ClassicPlayTest, AMatchOfEachGoalIsPlayedToItsEndAndRecorded) {
  struct Case {
    const char* button;
    ClassicGoal goal;
  };
  for (const Case& c : {Case{"buttonClassicGoalScore", ClassicGoal::HighestScore},
                        Case{"buttonClassicGoalClear", ClassicGoal::ClearBoard}}) {
    SCOPED_TRACE(c.button);
    StartSmall(c.button);
    ClassicMatch planned = Stored("start.json");
    ASSERT_EQ(planned.Choice().goal, c.goal);
    EXPECT_EQ(planned.Board().Width(), 8);
    EXPECT_EQ(planned.Clearable(), c.goal == ClassicGoal::ClearBoard);
    const std::vector<TilePos> line = HintLine(planned);
    ASSERT_TRUE(planned.Ended());

    // Continue offers the Classic match, the mode last played.
    Play("press buttonContinue\nwait_idle\nexpect_scene ClassicGame\n" + Taps(line) + DumpTo("end.json") +
         "expect_text textClassicResultBest New best!\nquit\n");
    const Json end = folder.ReadJson("end.json");
    EXPECT_EQ(end["classic"], Plain(planned));
    EXPECT_EQ(end["popups"], Json::array({"ClassicResultPopup"}));
    EXPECT_FALSE(fs::exists(folder.DataDir() / ClassicMatch::kFileName)) << "a finished match is not resumed";
    const Json records = Json::parse(ReadStored(folder.DataDir() / "ClassicRecords.data"));
    EXPECT_NE(records.dump().find(std::to_string(planned.Score())), std::string::npos) << records.dump();
  }
}

TEST_F(ClassicPlayTest, AMatchCutShortInAPopResumesExactlyAfterIt) {
  StartSmall("buttonClassicGoalScore");
  ClassicMatch planned = Stored("start.json");
  const std::vector<TilePos> line = HintLine(planned, 4);
  ASSERT_EQ(line.size(), 4u);
  // The last pop's animation is still playing when the run ends without quitting.
  Play("press buttonContinue\nwait_idle\n" + Taps({line.begin(), line.end() - 1}) + "tap_cell " +
       std::to_string(line.back().col) + " " + std::to_string(line.back().row) + "\nwait 0.05\n");
  Play("press buttonContinue\nwait_idle\n" + DumpTo("resumed.json") + "quit\n");
  EXPECT_EQ(folder.ReadJson("resumed.json")["classic"], Plain(planned));
}

TEST_F(ClassicPlayTest, AClassicMatchAndAStageMatchEachSurviveTheOther) {
  // A stage match with one pop, left for the menu.
  Play("press buttonNewGame\nwait_idle\nexpect_scene MainGame\ntap_cell 0 0\nwait_idle\n"
       "press buttonMenu\npress buttonMainMenu\nexpect_scene MainMenu\nquit\n");
  const std::string stage = ReadStored(folder.DataDir() / "SaveGame.data");
  ASSERT_FALSE(stage.empty());

  StartSmall("buttonClassicGoalScore");
  ClassicMatch planned = Stored("start.json");
  const std::vector<TilePos> line = HintLine(planned, 2);
  Play("press buttonContinue\nwait_idle\n" + Taps(line) + "press buttonMenu\npress buttonMainMenu\nquit\n");
  EXPECT_EQ(ReadStored(folder.DataDir() / "SaveGame.data"), stage) << "the Classic match left the stage match alone";
  const std::string classic = ReadStored(folder.DataDir() / ClassicMatch::kFileName);

  // The stage match continues from the records, and is then the mode Continue offers; the Classic
  // match waits untouched.
  Play("press buttonMyRecord\nwait 0.6\npress record0Continue\nwait_idle\nexpect_scene MainGame\n" + DumpTo("stage.json") +
       "press buttonMenu\npress buttonMainMenu\npress buttonContinue\nexpect_scene MainGame\nquit\n");
  EXPECT_EQ(ReadStored(folder.DataDir() / ClassicMatch::kFileName), classic);
  const Json resumed = folder.ReadJson("stage.json")["match"];
  EXPECT_EQ(resumed["tiles"], Json::parse(stage)["tiles"]);
  EXPECT_EQ(resumed["score"], Json::parse(stage)["score"]);
  EXPECT_EQ(Plain(ClassicMatch::FromJson(Json::parse(classic))), Plain(planned));
}

}  // namespace
}  // namespace TundrelScenario
