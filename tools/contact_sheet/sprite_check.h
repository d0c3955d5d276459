#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

struct SpriteCheckReport {
  int checked = 0;
  std::vector<std::string> problems;
};

// Checks a sprites folder the way the game will use it: every SVG is scanned for what the loader
// skips, rasterised at 64 and 256 px and refused when loading fails or it comes out (nearly)
// empty, and matched against the folder's README.md manifest (listed, same viewBox, a border that
// leaves a middle to stretch). Collects every problem instead of stopping at the first; throws
// std::runtime_error only when the folder itself cannot be listed.
SpriteCheckReport CheckSprites(const std::filesystem::path& dir);

}  // namespace Tundrel::ArtTools
