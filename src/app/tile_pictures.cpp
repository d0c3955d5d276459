/*
 * Turns the tile configuration into sprites that are looked up by colour and variant. Load checks
 * the JSON step by step and gets the named pictures from the sprite library, throwing through Fail
 * at the first problem, so a caller receives a complete set or an exception. Picture and
 * TileWorldSize then read the filled lists.
 */
#include "app/tile_pictures.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/base/files.h"
#include "engine/render/sprite_library.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

}  // namespace

TilePictures TilePictures::Load(const std::filesystem::path& file, Engine::SpriteLibrary& sprites) {
  const auto text = Engine::Files::ReadAll(file);
  if (!text) Fail(file, "the tile configuration cannot be read; check that the file exists");
  // With exceptions switched off, parse reports bad text as a discarded value, which the next line
  // must test before any lookup.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) Fail(file, "the tile configuration is not a JSON object");

  const auto configs = json.find("spriteConfigs");
  if (configs == json.end() || !configs->is_array() ||
      configs->size() < static_cast<std::size_t>(MainGameData::kTileTypeCount)) {
    Fail(file, "\"spriteConfigs\" needs one entry per tile colour, at least " +
                   std::to_string(MainGameData::kTileTypeCount));
  }
  TilePictures pictures;
  // Entries beyond the required minimum are loaded too and must pass the same checks; the position
  // in the array becomes the typeId.
  for (std::size_t colour = 0; colour < configs->size(); ++colour) {
    const std::string field = "spriteConfigs[" + std::to_string(colour) + "].sprs";
    const nlohmann::json& entry = (*configs)[colour];
    const auto sprs = entry.is_object() ? entry.find("sprs") : entry.end();
    if (!entry.is_object() || sprs == entry.end() || !sprs->is_array() ||
        sprs->size() < static_cast<std::size_t>(MainGameData::kTileTypeCount)) {
      Fail(file, "\"" + field + "\" needs at least " + std::to_string(MainGameData::kTileTypeCount) +
                     " picture names");
    }
    std::vector<Engine::SpritePtr> variants;
    for (const nlohmann::json& name : *sprs) {
      if (!name.is_string()) Fail(file, "\"" + field + "\" holds " + name.dump() + ", not a picture name");
      variants.push_back(sprites.Get(name.get<std::string>()));
    }
    pictures.colours.push_back(std::move(variants));
  }
  const auto selected = json.find("selected");
  if (selected == json.end() || !selected->is_string()) {
    Fail(file, "\"selected\" needs the name of the selection highlight picture");
  }
  pictures.selected = sprites.Get(selected->get<std::string>());
  return pictures;
}

const Engine::SpritePtr& TilePictures::Picture(int typeId, int variant) const {
  // A negative index turns into a huge unsigned value, so -1 is refused by at() just like an index
  // past the end.
  return colours.at(static_cast<std::size_t>(typeId)).at(static_cast<std::size_t>(variant));
}

Engine::Vector2 TilePictures::TileWorldSize(Engine::Vector2 fallback) const {
  // Colours are searched in order: if variant 0 of colour 0 is missing but variant 1 was found,
  // variant 1 gives the size.
  for (const auto& variants : colours) {
    for (const Engine::SpritePtr& picture : variants) {
      if (picture && !picture->missing) return picture->WorldSize();
    }
  }
  return fallback;
}

}  // namespace Tundrel
