/*
 * Plays a short game against a copy of the assets with three files left out, and checks that the
 * run still ends with code 0 and names the gaps in its output. The copy is built in the test's own
 * run folder and passed with --assets, so the build's assets stay whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game_run.h"

namespace TundrelScenario {
namespace {

namespace fs = std::filesystem;

// The build's assets, copied without a tile picture, the bold font and one sound.
fs::path AssetsWithGaps(const RunFolder& folder) {
  const fs::path source = fs::path(TUNDREL_EXE).parent_path() / "assets";
  const fs::path assets = folder.Path() / "assets";
  fs::create_directories(assets);
  fs::copy(source / "config", assets / "config", fs::copy_options::recursive);
  fs::copy(source / "sprites", assets / "sprites", fs::copy_options::recursive);
  fs::create_directories(assets / "fonts");
  fs::copy(source / "fonts" / "Quicksand-Medium.ttf", assets / "fonts");
  fs::create_directories(assets / "sounds");
  // A link keeps its target as given, so TUNDREL_EXE has to be an absolute path; a relative one
  // would be looked up from the folder the link is in.
  for (const fs::directory_entry& sound : fs::directory_iterator(source / "sounds")) {
    if (sound.path().filename() != "destroy_tile_1.wav") {
      fs::create_symlink(sound.path(), assets / "sounds" / sound.path().filename());
    }
  }
  fs::remove(assets / "sprites" / "cat_red_0.svg");
  return assets;
}

TEST(MissingAssets, EachMissingFileIsNamedOnceAndTheGamePlaysOn) {
  RunFolder folder;
  const fs::path assets = AssetsWithGaps(folder);
  const RunResult run = folder.Run(
      "press buttonNewGame\n"
      "wait_idle\n"
      "expect_text textStage 1\n"
      "tap_cell 0 0\n"
      "tap_cell 0 0\n"
      "wait_idle\n"
      "screenshot " +
          folder.File("board.png") +
          "\n"
          "quit\n",
      "--assets " + assets.string() + " --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* named : {"cat_red_0.svg", "Quicksand-Bold.ttf", "destroy_tile_1.wav"}) {
    std::istringstream lines(run.output);
    int warnings = 0;
    // Lines are counted, not matches: a line naming the file twice still adds one. A total of 0
    // means the gap went unreported, and 2 or more that the warning was repeated.
    for (std::string line; std::getline(lines, line);)
      warnings += line.find(named) != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1) << named << " should be named in one warning:\n" << run.output;
  }
  // The other face of the font draws the texts.
  EXPECT_NE(run.output.find("drawn with Quicksand-Medium.ttf instead"), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(folder.Path() / "board.png"));
}

}  // namespace
}  // namespace TundrelScenario
