/*
 * Reads the tile configuration from JSON into sprites and burst settings, and answers lookups by
 * colour and variant. Load checks each part as it reaches it and throws on the first fault, so a
 * caller gets a complete configuration or none. The helpers take the file and a field label only
 * to build that message. One burst look is read first and copied into each colour, which then puts
 * in its own picture.
 */
#include "presentation/tile_renderer_config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/base/files.h"
#include "engine/render/sprite_library.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

// Serves as the least length of three kinds of list: the colours, the explosions and the variants
// within a colour. Raising the number of tile types therefore also demands more variants of each
// colour.
constexpr std::size_t kColours = static_cast<std::size_t>(MainGameData::kTileTypeCount);

[[noreturn]] void FailTileConfig(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

// Puts the offending value into the message, since the label of a variant list does not say which
// entry is wrong.
std::string PictureName(const std::filesystem::path& file, const nlohmann::json& name, const std::string& field) {
  if (!name.is_string()) FailTileConfig(file, "\"" + field + "\" holds " + name.dump() + ", not a picture name");
  return name.get<std::string>();
}

// Looks up key but reports field, which can be a full path such as spriteConfigs[2].sprs. A value
// that is not an object, a missing key, a non-array and a short list all end in the same message;
// longer lists are accepted. The result refers into json, which must outlive it.
const nlohmann::json& NamedList(const std::filesystem::path& file, const nlohmann::json& json,
                                const std::string& key, const std::string& field) {
  const auto list = json.is_object() ? json.find(key) : json.end();
  if (list == json.end() || !list->is_array() || list->size() < kColours) {
    FailTileConfig(file, "\"" + field + "\" needs at least " + std::to_string(kColours) + " entries");
  }
  return *list;
}

// A missing key gives the fallback, but a key with a value of another type is an error and not a
// silent default. burst must already be known to be an object.
float Number(const std::filesystem::path& file, const nlohmann::json& burst, const char* key, float fallback) {
  const auto value = burst.find(key);
  if (value == burst.end()) return fallback;
  if (!value->is_number()) FailTileConfig(file, std::string("\"explosion.") + key + "\" must be a number");
  return value->get<float>();
}

// The look shared by every colour's burst; each colour throws its own picture.
Engine::ParticleBurstSettings BurstLook(const std::filesystem::path& file, const nlohmann::json& json) {
  Engine::ParticleBurstSettings look;
  const auto burst = json.find("explosion");
  if (burst == json.end()) return look;
  if (!burst->is_object()) FailTileConfig(file, "\"explosion\" must be an object of burst settings");
  // Whole numbers pass through float and are cut, not rounded: a count of 12.9 becomes 12.
  look.count = static_cast<int>(Number(file, *burst, "count", static_cast<float>(look.count)));
  look.speed = Number(file, *burst, "speed", look.speed);
  look.speedJitter = Number(file, *burst, "speedJitter", look.speedJitter);
  look.lifetime = Number(file, *burst, "lifetime", look.lifetime);
  look.gravity = Number(file, *burst, "gravity", look.gravity);
  look.startSize = Number(file, *burst, "startSize", look.startSize);
  look.endSize = Number(file, *burst, "endSize", look.endSize);
  look.sortingOrder = static_cast<int>(Number(file, *burst, "sortingOrder", static_cast<float>(look.sortingOrder)));
  return look;
}

}  // namespace

TileRendererConfig TileRendererConfig::Load(const std::filesystem::path& file, Engine::SpriteLibrary& sprites) {
  const auto text = Engine::Files::ReadAll(file);
  if (!text) FailTileConfig(file, "the tile configuration cannot be read; check that the file exists");
  // With exceptions switched off, a syntax error yields a discarded value, so the check below can
  // report it with the file's name.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) FailTileConfig(file, "the tile configuration is not a JSON object");

  const nlohmann::json& configs = NamedList(file, json, "spriteConfigs", "spriteConfigs");
  const nlohmann::json& explosions = NamedList(file, json, "explosions", "explosions");
  const Engine::ParticleBurstSettings look = BurstLook(file, json);
  TileRendererConfig config;
  for (std::size_t colour = 0; colour < configs.size(); ++colour) {
    const std::string field = "spriteConfigs[" + std::to_string(colour) + "].sprs";
    TileSpriteConfig sprite;
    for (const nlohmann::json& name : NamedList(file, configs[colour], "sprs", field)) {
      sprite.sprs.push_back(sprites.Get(PictureName(file, name, field)));
    }
    sprite.explosionParticle = look;
    // Colours beyond the minimum may lack an explosion entry: with six colours and five
    // explosions, the sixth keeps the shared look without a picture of its own. Explosion entries
    // beyond the colours are not read.
    if (colour < explosions.size()) {
      const std::string explosionField = "explosions[" + std::to_string(colour) + "]";
      sprite.explosionParticle.sprite = sprites.Get(PictureName(file, explosions[colour], explosionField));
    }
    config.spriteConfigs.push_back(std::move(sprite));
  }
  const auto selected = json.find("selected");
  if (selected == json.end() || !selected->is_string()) {
    FailTileConfig(file, "\"selected\" needs the name of the selection highlight picture");
  }
  config.selected = sprites.Get(selected->get<std::string>());
  const auto hint = json.find("hint");
  if (hint == json.end() || !hint->is_string()) {
    FailTileConfig(file, "\"hint\" needs the name of the hint's glow picture");
  }
  config.hint = sprites.Get(hint->get<std::string>());
  return config;
}

// A negative index turns into a huge unsigned one, so at() throws for -1 just as it does for an
// index past the end. The returned reference is good only while this configuration lives and its
// lists stay unchanged.
const Engine::SpritePtr& TileRendererConfig::Picture(int typeId, int variant) const {
  return spriteConfigs.at(static_cast<std::size_t>(typeId)).sprs.at(static_cast<std::size_t>(variant));
}

const Engine::ParticleBurstSettings& TileRendererConfig::Explosion(int typeId) const {
  return spriteConfigs.at(static_cast<std::size_t>(typeId)).explosionParticle;
}

// Searches colour by colour, and within a colour variant by variant, so the order of the lists
// decides which picture sets the size when sizes differ.
Engine::Vector2 TileRendererConfig::TileWorldSize(Engine::Vector2 fallback) const {
  for (const TileSpriteConfig& colour : spriteConfigs) {
    for (const Engine::SpritePtr& picture : colour.sprs) {
      if (picture && !picture->missing) return picture->WorldSize();
    }
  }
  return fallback;
}

}  // namespace Tundrel
