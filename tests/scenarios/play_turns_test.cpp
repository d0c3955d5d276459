#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;
using Cell = std::pair<int, int>;

// The colour in a cell of a match in the match file's form; -1 for an empty cell.
int ColourAt(const Json& match, int col, int row) {
  if (col < 0 || col > 9 || row < 0 || row > 9) return -1;
  const Json& tile = match["tiles"][col][row];
  return tile.is_null() ? -1 : tile["typeId"].get<int>();
}

// The same-coloured cells joined by edges to (col, row), found independently of the game.
std::set<Cell> GroupAt(const Json& match, int col, int row) {
  std::set<Cell> group;
  const int colour = ColourAt(match, col, row);
  if (colour < 0) return group;
  std::vector<Cell> open{{col, row}};
  while (!open.empty()) {
    const Cell cell = open.back();
    open.pop_back();
    if (ColourAt(match, cell.first, cell.second) != colour || !group.insert(cell).second) continue;
    open.push_back({cell.first - 1, cell.second});
    open.push_back({cell.first + 1, cell.second});
    open.push_back({cell.first, cell.second - 1});
    open.push_back({cell.first, cell.second + 1});
  }
  return group;
}

// The first cell, bottom row first, whose group can be popped.
Cell PoppableCell(const Json& match) {
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 10; ++col) {
      if (GroupAt(match, col, row).size() >= 2) return {col, row};
    }
  }
  ADD_FAILURE() << "the board has no group to pop";
  return {0, 0};
}

int TileCount(const Json& match) {
  int count = 0;
  for (int col = 0; col < 10; ++col) {
    for (int row = 0; row < 10; ++row) count += ColourAt(match, col, row) >= 0 ? 1 : 0;
  }
  return count;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number of distinct colours of a PNG, and its size.
struct Picture {
  int width = 0;
  int height = 0;
  std::size_t colours = 0;
};

Picture ReadPicture(const std::filesystem::path& file) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) {
    ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
    return picture;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  picture.width = rgba->w;
  picture.height = rgba->h;
  std::set<Uint32> colours;
  for (int y = 0; y < rgba->h; y += 3) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    for (int x = 0; x < rgba->w; x += 3) colours.insert(row[x]);
  }
  SDL_FreeSurface(rgba);
  picture.colours = colours.size();
  return picture;
}

std::string Cells(Cell cell) { return std::to_string(cell.first) + " " + std::to_string(cell.second); }

// Plays a new match headless over three runs of the game, as a player in double-tap mode would:
// the first run starts the match; each later one continues the saved match, highlights a group
// with a first tap and pops it with a second.
TEST(PlayTurns, TwoTapsPopAGroupForFiveTimesItsSizeSquaredAndTheMatchIsSaved) {
  RunFolder folder;
  const RunResult start = folder.Run("wait_idle\ndump " + folder.File("start.json") + "\nquit\n",
                                      "--scene MainGame --seed 7");
  ASSERT_EQ(start.exitCode, 0) << start.output;
  Json before = folder.ReadJson("start.json");
  ASSERT_EQ(before["scene"], "MainGame");
  ASSERT_EQ(before["match"]["score"], 0);
  ASSERT_EQ(TileCount(before["match"]), 100);
  EXPECT_EQ(before["profile"]["isSingleTap"], false);

  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(testing::Message() << "turn " << turn);
    const Cell cell = PoppableCell(before["match"]);
    const std::set<Cell> group = GroupAt(before["match"], cell.first, cell.second);
    const int n = static_cast<int>(group.size());
    const RunResult run = folder.Run("wait_idle\n"
                                     "tap_cell " + Cells(cell) + "\n"
                                     "dump " + folder.File("selected.json") + "\n"
                                     "tap_cell " + Cells(cell) + "\n"
                                     "wait_idle\n"
                                     "dump " + folder.File("after.json") + "\n"
                                     "screenshot " + folder.File("board.png") + "\n"
                                     "quit\n",
                                     "--scene MainGame --log " + (folder.Path() / "game.log").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The first tap only highlights the group.
    const Json selected = folder.ReadJson("selected.json");
    EXPECT_EQ(selected["match"]["tiles"], before["match"]["tiles"]);
    EXPECT_EQ(selected["match"]["score"], before["match"]["score"]);
    std::set<Cell> highlighted;
    for (const Json& c : selected["selectingTiles"]) highlighted.insert({c[0].get<int>(), c[1].get<int>()});
    EXPECT_EQ(highlighted, group);

    // The second pops it.
    const Json after = folder.ReadJson("after.json");
    EXPECT_EQ(after["match"]["score"].get<int>(), before["match"]["score"].get<int>() + 5 * n * n);
    // One turn that changed the match raises its version by one; the highlight changed nothing.
    EXPECT_EQ(after["match"]["Version"].get<int>(), selected["match"]["Version"].get<int>() + 1);
    EXPECT_EQ(TileCount(after["match"]), TileCount(before["match"]) - n);
    EXPECT_TRUE(after["selectingTiles"].is_null());
    EXPECT_EQ(after["lockTouch"], false);
    EXPECT_EQ(after["selectingPowerup"], "None");

    const Json saved = Json::parse(ReadFile(folder.DataDir() / "SaveGame.data"));
    EXPECT_EQ(saved["tiles"], after["match"]["tiles"]);
    EXPECT_EQ(saved["score"], after["match"]["score"]);

    const std::string log = ReadFile(folder.Path() / "game.log");
    EXPECT_NE(log.find("Execute: TapOnTileAction - isValid: True"), std::string::npos);
    EXPECT_NE(log.find("Execute : SaveGameAction - isValid: True"), std::string::npos);
    EXPECT_NE(log.find("v" + std::to_string(after["match"]["Version"].get<int>() - 1) + " \n"), std::string::npos);

    const Picture picture = ReadPicture(folder.Path() / "board.png");
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    EXPECT_GT(picture.colours, 200u) << "the screenshot looks blank";
    before = after;
  }
}

// A pop's save is recorded as one unit holding the match file as written and the profile the game
// holds then; what the script writes outside the data folder is not the game's and is left out.
TEST(PlayTurns, RecordSavesListsEachSaveWithTheStateTheGameHeldThen) {
  RunFolder folder;
  const RunResult start = folder.Run("wait_idle\ndump " + folder.File("start.json") + "\nquit\n",
                                      "--scene MainGame --seed 7");
  ASSERT_EQ(start.exitCode, 0) << start.output;
  const Cell cell = PoppableCell(folder.ReadJson("start.json")["match"]);
  const RunResult run = folder.Run("record_saves " + folder.File("saves.jsonl") + "\n"
                                   "wait_idle\n"
                                   "tap_cell " + Cells(cell) + "\ntap_cell " + Cells(cell) + "\n"
                                   "wait_idle\n"
                                   "dump " + folder.File("after.json") + "\n"
                                   "quit\n",
                                   "--scene MainGame");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::ifstream record(folder.Path() / "saves.jsonl");
  std::vector<Json> units;
  for (std::string line; std::getline(record, line);) units.push_back(Json::parse(line));
  const auto pop = std::find_if(units.begin(), units.end(),
                                [](const Json& unit) { return unit["files"].contains("SaveGame.data"); });
  ASSERT_NE(pop, units.end()) << "the pop's save is recorded";
  const std::string written = (*pop)["files"]["SaveGame.data"];
  EXPECT_EQ(written, ReadFile(folder.DataDir() / "SaveGame.data"));
  const Json after = folder.ReadJson("after.json");
  EXPECT_EQ(Json::parse(written)["tiles"], after["match"]["tiles"]);
  EXPECT_EQ((*pop)["match"]["tiles"], after["match"]["tiles"]);
  EXPECT_EQ((*pop)["profile"]["highscore"], after["profile"]["highscore"]);
  for (const Json& unit : units) {
    for (const auto& [name, text] : unit["files"].items()) EXPECT_NE(name, "after.json") << "a dump is not a save";
  }
}

TEST(PlayTurns, TheMenuOpensTheGameScreen) {
  RunFolder folder;
  const RunResult run = folder.Run("expect_scene MainMenu\n"
                                   "expect_text buttonNewGame PLAY\n"
                                   "press buttonNewGame\n"
                                   "expect_scene MainGame\n"
                                   "wait_idle\n"
                                   "expect_text textStage 1\n"
                                   "expect_text textScore 0\n"
                                   "press buttonMenu\n"
                                   "press buttonMainMenu\n"
                                   "expect_scene MainMenu\n"
                                   "tap -2.15 -4.1\n"  // on the continue button, through the touch path
                                   "expect_scene MainGame\n"
                                   "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A measured run prints the figures of each stretch the script marks, then those of the whole run.
TEST(PlayTurns, FrameTimesMarksSplitAMeasuredRun) {
  RunFolder folder;
  const RunResult run = folder.Run("wait 0.5\n"
                                   "frame_times the first half second\n"
                                   "frame_times nothing since\n"
                                   "quit\n",
                                   "--frame-times --scene MainGame");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::size_t first = run.output.find("Frame CPU of the first half second at 540x960 over ");
  const std::size_t none = run.output.find("No frame was drawn in nothing since");
  const std::size_t whole = run.output.find("Frame CPU at 540x960 over ");
  EXPECT_NE(first, std::string::npos) << run.output;
  EXPECT_NE(none, std::string::npos) << run.output;
  EXPECT_NE(whole, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Motion events in nothing since: 0"), std::string::npos) << run.output;
  EXPECT_LT(first, none);
  EXPECT_LT(none, whole);
}

}  // namespace
}  // namespace TundrelScenario
