#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/sprite.h"

namespace Engine {
class SpriteLibrary;
}

namespace Tundrel {

// The pictures of the board's tiles, read from the tile configuration: for each colour (typeId)
// its picture variants, and the highlight drawn over a selected tile. Loading refuses a file that
// is missing, is not JSON, or has fewer than five colours of five variants, naming the file and
// the field; a picture file that is missing only draws as a placeholder (the library warns).
struct TilePictures {
  static constexpr const char* kAssetPath = "config/tiles.json";

  std::vector<std::vector<Engine::SpritePtr>> colours;
  Engine::SpritePtr selected;

  static TilePictures Load(const std::filesystem::path& file, Engine::SpriteLibrary& sprites);

  // The picture of colour `typeId` in variant `variant`; throws std::out_of_range beyond the lists.
  const Engine::SpritePtr& Picture(int typeId, int variant) const;
  // The world size of one tile, from the first picture that was found: a missing picture has
  // only a stand-in size, which must not resize the whole board. `fallback` when none was found.
  Engine::Vector2 TileWorldSize(Engine::Vector2 fallback) const;
};

}  // namespace Tundrel
