#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"

namespace Engine {

// Finds the game's pictures by name in <assets>/sprites/ ("cat_red_0" → cat_red_0.svg, else .png)
// and reads each one's natural size once. Nine-slice borders come from the optional
// <assets>/sprites/borders.json ({"panel": [left, bottom, right, top], ...}) or from SetBorder.
// A missing file logs one warning naming it and yields a placeholder sprite, so the game goes on.
class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::filesystem::path spritesDir);

  // The sprite of that name, loaded on first use; never null.
  SpritePtr Get(std::string_view name);
  // A sprite straight from a file path (tests, and pictures outside the sprites folder).
  SpritePtr FromFile(const std::filesystem::path& file, std::string name = "");
  // Overrides the nine-slice borders of a sprite (loaded or not yet).
  void SetBorder(std::string_view name, SpriteBorder border);
  const std::filesystem::path& Dir() const { return _dir; }

 private:
  SpritePtr Load(const std::string& name);
  void ReadBorders();

  std::filesystem::path _dir;
  std::map<std::string, SpritePtr, std::less<>> _sprites;
  std::map<std::string, SpriteBorder, std::less<>> _borders;
  bool _bordersRead = false;
};

// Reads the natural size of an SVG from its width/height attributes or, failing that, its viewBox;
// none when the text holds neither. Exposed for tests.
bool ReadSvgSize(std::string_view svgText, Vector2& size);

}  // namespace Engine
