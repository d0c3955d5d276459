#pragma once

#include <filesystem>

namespace Tundrel::ArtTools {

struct BoardOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path fontFile;
  std::filesystem::path outFile;
  unsigned seed = 7;
};

// Composes a mock game screen at the 1080 x 1920 reference from an assets folder: the background,
// a HUD with the coin, the progress bar and cards drawn with their manifest 9-slice borders, a
// random 10 x 10 board of cats from config/tiles.json with one group in its selected look, and
// the four powerup cards. Throws std::runtime_error naming what is missing or cannot be drawn.
void MakeBoardMock(const BoardOptions& options);

}  // namespace Tundrel::ArtTools
