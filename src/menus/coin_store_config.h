#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tundrel {

// The coin store's tuning: how long the sale runs from a profile's creation, the cool-down between
// two coin videos and what a video pays, and the product sold by each row, top to bottom. Loading
// refuses a file that is missing, is not JSON, has no row, or has a time outside 0 s..365 days or a
// video reward outside 0..1000 coins, naming the file and the field.
struct CoinStoreConfig {
  static constexpr const char* kAssetPath = "config/coin_store.json";
  static constexpr std::int64_t kMaxSeconds = 365LL * 24 * 3600;

  std::int64_t saleTime = 0;
  std::int64_t watchAdsCooldown = 0;
  int watchAdsCoins = 0;
  std::vector<std::string> rows;

  static CoinStoreConfig Load(const std::filesystem::path& path);
  static CoinStoreConfig FromJson(const nlohmann::json& json, const std::string& source);
};

}  // namespace Tundrel
