#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

struct ConfigCheckReport {
  std::string summary;
  std::vector<std::string> problems;
};

// Checks the tile pictures (config/tiles.json) and the caption rules (config/combo_text.json) of
// an assets folder: both parse, the tiles name 5 colours of 5 distinct variants, an explosion
// per colour and a selection highlight that all exist in sprites/, and every caption rule has a
// well-formed range of group sizes that some group can reach first, and at least one word.
// Collects every problem; never throws for a bad file.
ConfigCheckReport CheckConfig(const std::filesystem::path& assetsDir);

}  // namespace Tundrel::ArtTools
