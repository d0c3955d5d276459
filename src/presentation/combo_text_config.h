#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tundrel {

// A caption rule: a group of min to max tiles (inclusive) earns one of these captions. Our
// captions are words drawn in the game's font, so `sprites` holds the words.
struct ComboTextConfig {
  static constexpr const char* kAssetPath = "config/combo_text.json";

  int min = 0;
  int max = 0;
  std::vector<std::string> sprites;

  // The rules of the caption configuration, in file order. Refuses a file that is missing, is not
  // JSON, or has a rule without captions or with max below min, naming the file and the field.
  static std::vector<ComboTextConfig> Load(const std::filesystem::path& file);
};

}  // namespace Tundrel
