#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/particle_burst.h"

namespace Engine {
class SpriteLibrary;
}

namespace Tundrel {

// The pictures of one tile colour: its picture variants and the burst thrown where one of its
// tiles pops.
struct TileSpriteConfig {
  std::vector<Engine::SpritePtr> sprs;
  Engine::ParticleBurstSettings explosionParticle;
};

// The tile pictures of the board, read from the tile configuration: per colour (typeId) its
// variants and explosion, plus the selection highlight and the hint's glow. Loading refuses a file that is missing, is
// not JSON, or has fewer than five colours of five variants each, naming the file and the field; a
// picture file that is missing only draws as a placeholder (the library warns). Looking up a
// colour or variant beyond the lists throws std::out_of_range.
struct TileRendererConfig {
  static constexpr const char* kAssetPath = "config/tiles.json";

  std::vector<TileSpriteConfig> spriteConfigs;
  Engine::SpritePtr selected;
  Engine::SpritePtr hint;

  static TileRendererConfig Load(const std::filesystem::path& file, Engine::SpriteLibrary& sprites);

  const Engine::SpritePtr& Picture(int typeId, int variant) const;
  const Engine::ParticleBurstSettings& Explosion(int typeId) const;
  // The world size of one tile, from the first picture that was found: a missing picture has
  // only a stand-in size, which must not resize the whole board. `fallback` when none was found.
  Engine::Vector2 TileWorldSize(Engine::Vector2 fallback) const;
};

}  // namespace Tundrel
