#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// How the desktop advertising service behaves: how long its rewarded video and its interstitial
// run before they count as watched, and the least time between two interstitials. Loading
// refuses a file that is missing, is not JSON, lacks a field or breaks a limit, naming the file
// and the field.
struct AdsConfig {
  float rewardedSeconds = 5.0f;
  float interstitialSeconds = 3.0f;
  double interstitialIntervalSeconds = 90.0;

  static constexpr const char* kAssetPath = "config/ads.json";
  // A countdown longer than this would only be a hang to the player.
  static constexpr double kMaxSeconds = 60.0;
  static constexpr double kMaxIntervalSeconds = 3600.0;

  // Throws std::runtime_error naming the file and the field when it cannot be used.
  static AdsConfig Load(const std::filesystem::path& path);
  static AdsConfig FromJson(const nlohmann::json& json, const std::string& source);
};

}  // namespace Engine
