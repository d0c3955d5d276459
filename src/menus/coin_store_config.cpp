/*
 * Turns the coin store's JSON into a checked CoinStoreConfig. Load passes the file's path on as
 * `source`, which FromJson puts in front of its messages about bad rows.
 */
#include "menus/coin_store_config.h"

#include <stdexcept>

#include "engine/base/json_file.h"
#include "menus/menu_config_fields.h"

namespace Tundrel {

using namespace MenuConfigFields;

CoinStoreConfig CoinStoreConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  CoinStoreConfig config;
  config.saleTime = Whole(json, "saleTime", source, 0, kMaxSeconds);
  config.watchAdsCooldown = Whole(json, "watchAdsCooldown", source, 0, kMaxSeconds);
  // The upper bound of 1000 keeps the cast to int from losing anything.
  config.watchAdsCoins = static_cast<int>(Whole(json, "watchAdsCoins", source, 0, 1000));
  const nlohmann::json& rows = Field(json, "rows", source);
  if (!rows.is_array() || rows.empty()) {
    throw std::runtime_error(source + ": field \"rows\" must be a list of at least one product name");
  }
  // The first bad row throws, with its index counted from 0: an empty name in the second row is
  // reported as rows[1].
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].is_string() || rows[i].get<std::string>().empty()) {
      throw std::runtime_error(source + ": rows[" + std::to_string(i) + "] must be a product name, not " +
                               rows[i].dump());
    }
    config.rows.push_back(rows[i].get<std::string>());
  }
  return config;
}

CoinStoreConfig CoinStoreConfig::Load(const std::filesystem::path& path) {
  return FromJson(Engine::ReadConfigJson(path, "the coin store configuration"), path.string());
}

}  // namespace Tundrel
