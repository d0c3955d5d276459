#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/sprite.h"
#include "profile/powerup_type.h"

namespace Tundrel {

// Which badge an offer wears; it only picks the picture, prices are not computed from it.
enum class SaleType : int { None = 0, Off_20 = 1, Off_30 = 2 };

// One offer: `quantity` powerups for `price` coins.
struct ShopItem {
  SaleType saleType = SaleType::None;
  int quantity = 0;
  int price = 0;
};

// The shop page of one powerup.
struct ShopTypeConfig {
  PowerupType type = PowerupType::None;
  Engine::SpritePtr sprite;
  std::string title;
  std::string info;
  std::vector<ShopItem> items;
};

// The badge of a sale type, and the words printed on it.
struct SaleSpriteConfig {
  SaleType saleType = SaleType::None;
  Engine::SpritePtr sprite;
  std::string text;
};

// The item shop's pages and badges, read from the shop configuration asset. Loading refuses a
// file that is missing, is not JSON, lacks a field or breaks a limit (no page, a page without
// offers, a powerup without a page or with two, an offer of fewer than 1 powerup or for fewer
// than 1 coin, an unknown name), naming the file and the field.
struct ShopConfig {
  using SpriteLookup = std::function<Engine::SpritePtr(const std::string& name)>;

  std::vector<SaleSpriteConfig> saleSprites;
  std::vector<ShopTypeConfig> pages;

  static constexpr const char* kAssetPath = "config/shop.json";

  static ShopConfig Load(const std::filesystem::path& path, const SpriteLookup& sprites);
  static ShopConfig FromJson(const nlohmann::json& json, const std::string& source, const SpriteLookup& sprites);
};

}  // namespace Tundrel
