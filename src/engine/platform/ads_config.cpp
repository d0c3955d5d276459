#include "engine/platform/ads_config.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"

namespace Engine {

namespace {

// A number of seconds above 0 (or from 0, when zero is allowed) up to `max`.
double Seconds(const nlohmann::json& json, const std::string& field, const std::string& source, bool zeroAllowed,
               double max) {
  const auto found = json.find(field);
  if (found == json.end()) {
    throw std::runtime_error(source + ": field \"" + field + "\" is missing; add it in seconds");
  }
  const bool number = found->is_number();
  const double value = number ? found->get<double>() : 0.0;
  const bool inRange = number && std::isfinite(value) && (zeroAllowed ? value >= 0.0 : value > 0.0) && value <= max;
  if (!inRange) {
    throw std::runtime_error(source + ": field \"" + field + "\" must be a number of seconds " +
                             (zeroAllowed ? "from 0" : "above 0") + " up to " +
                             std::to_string(static_cast<int>(max)) + ", not " + found->dump());
  }
  return value;
}

}  // namespace

AdsConfig AdsConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw std::runtime_error(source + ": the advertising configuration must be a JSON object");
  AdsConfig config;
  config.rewardedSeconds = static_cast<float>(Seconds(json, "rewardedSeconds", source, false, kMaxSeconds));
  config.interstitialSeconds = static_cast<float>(Seconds(json, "interstitialSeconds", source, false, kMaxSeconds));
  config.interstitialIntervalSeconds = Seconds(json, "interstitialIntervalSeconds", source, true, kMaxIntervalSeconds);
  return config;
}

AdsConfig AdsConfig::Load(const std::filesystem::path& path) {
  const std::optional<std::string> text = Files::ReadAll(path);
  if (!text) throw std::runtime_error(path.string() + ": the advertising configuration cannot be read");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(path.string() + ": not valid JSON: " + error.what());
  }
  return FromJson(json, path.string());
}

}  // namespace Engine
