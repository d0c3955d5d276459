#pragma once

#include <filesystem>

namespace Tundrel::ArtTools {

struct SheetOptions {
  std::filesystem::path spritesDir;
  std::filesystem::path fontFile;
  std::filesystem::path outFile;
  int size = 128;
  bool grey = false;
};

// Renders every SVG of a folder, sorted by name, fitted in a size x size cell on a checker, each
// labelled with its name, onto one PNG grid; a picture that does not load gets a red cell so it
// cannot go unnoticed. Returns how many sprites it drew; throws std::runtime_error when the font,
// the folder or the output file cannot be used.
int MakeContactSheet(const SheetOptions& options);

}  // namespace Tundrel::ArtTools
