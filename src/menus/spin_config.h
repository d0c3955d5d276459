#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tundrel {

// The kinds of prize on the lucky spin wheel.
enum class SpinReward { Coin = 0, ChangeColor = 1 };

// One segment of the wheel: what it gives, how much, and the picture it shows.
struct SpinItem {
  SpinReward reward = SpinReward::Coin;
  int quantity = 0;
  std::string sprite;
};

// The wheel's segments in wheel order and the rest between two spins. Loading refuses a file that
// is missing, is not JSON, has fewer than two segments, an unknown prize kind, a quantity below 1,
// a segment without a picture or a rest outside 0 s..7 days, naming the file and the field.
struct SpinConfig {
  static constexpr const char* kAssetPath = "config/spin.json";
  static constexpr std::int64_t kMaxWaitTime = 7 * 24 * 3600;

  std::int64_t waitTimeBeforeNextSpin = 0;
  std::vector<SpinItem> items;

  static SpinConfig Load(const std::filesystem::path& path);
  static SpinConfig FromJson(const nlohmann::json& json, const std::string& source);
};

}  // namespace Tundrel
