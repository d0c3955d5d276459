#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game_run.h"

namespace TundrelScenario {
namespace {

// The picture decoder and the font rasteriser load when the game first needs them: a start whose
// first screen the picture cache holds loads neither of their library chains, and a first start,
// which rasterises, loads both and still draws its screen. The dynamic loader names every library
// it opens (LD_DEBUG=files), in order with the game's own log.
std::string StartWithLoaderLog(const RunFolder& folder, const std::string& scene) {
  std::ofstream(folder.Path() / "quit.txt") << "quit\n";
  const std::string output = folder.File("loader.txt");
  const std::string command = "env LD_DEBUG=files " + std::string(TUNDREL_EXE) + " --headless --verbose --seed 3 --scene " + scene +
                              " --data-dir " + folder.DataDir().string() + " --script " + folder.File("quit.txt") + " > " +
                              output + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(output);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StartUp, AStartFromAWarmPictureCacheLoadsNoPictureOrFontLibraryBeforeItsFirstFrame) {
  for (const char* scene : {"MainMenu", "MainGame"}) {
    RunFolder folder;
    const std::string cold = StartWithLoaderLog(folder, scene);
    const auto firstFrame = cold.find("First frame drawn");
    ASSERT_NE(firstFrame, std::string::npos) << cold;
    EXPECT_LT(cold.find("SDL2_image"), firstFrame) << scene;
    EXPECT_LT(cold.find("SDL2_ttf"), firstFrame) << scene;

    const std::string warm = StartWithLoaderLog(folder, scene);
    ASSERT_NE(warm.find("First frame drawn"), std::string::npos) << warm;
    EXPECT_EQ(warm.find("SDL2_image"), std::string::npos) << scene;
    EXPECT_EQ(warm.find("SDL2_ttf"), std::string::npos) << scene;
  }
}

}  // namespace
}  // namespace TundrelScenario
