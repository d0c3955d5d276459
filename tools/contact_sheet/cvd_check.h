#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

struct CvdOptions {
  std::filesystem::path assetsDir;
  // When set, the board under every simulation is drawn to this PNG, labelled with the font.
  std::optional<std::filesystem::path> sheetFile;
  std::filesystem::path fontFile;
};

struct CvdReport {
  // One line per simulation with its closest pair of colours.
  std::vector<std::string> summary;
  std::vector<std::string> problems;
};

// The smallest CIEDE2000 difference two tile colours may have under any simulation. A difference
// of about 1 is just noticeable between large patches seen side by side; tiles on a phone are
// small (48 px is about a degree of view), where colour discrimination is several times coarser,
// and they must be told apart at a glance, not by study. Palettes for categorical data aim at 10
// or more between neighbours; we ask for that under every simulation.
inline constexpr double kCvdMinDeltaE = 10.0;

// Checks that the mean tile colours of the colours in config/tiles.json (each colour's variants
// rasterised at the game's phone size, averaged in linear light) stay kCvdMinDeltaE apart under
// normal vision, deuteranopia, protanopia, tritanopia and in greyscale. Each pair that comes
// closer is one problem naming the simulation, both colours and the difference. Throws
// std::runtime_error when the configuration or a picture cannot be read, or the sheet not written.
CvdReport CheckColourVision(const CvdOptions& options);

}  // namespace Tundrel::ArtTools
