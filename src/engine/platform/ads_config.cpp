/*
 * Reads the advert timings from JSON and refuses values outside their limits. Load parses the file
 * and passes its path to FromJson as the source, which Seconds puts at the front of each error
 * message.
 */
#include "engine/platform/ads_config.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/json_file.h"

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
  // A non-number is not converted, since the JSON library would throw its own error without naming
  // the file and field.
  const double value = number ? found->get<double>() : 0.0;
  // The upper limit is inclusive: for a countdown 60 passes, while 0 and 60.5 are refused.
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
  // Checked first, because the field lookups below expect an object.
  if (!json.is_object()) throw std::runtime_error(source + ": the advertising configuration must be a JSON object");
  AdsConfig config;
  config.rewardedSeconds = static_cast<float>(Seconds(json, "rewardedSeconds", source, false, kMaxSeconds));
  config.interstitialSeconds = static_cast<float>(Seconds(json, "interstitialSeconds", source, false, kMaxSeconds));
  // Zero is allowed only here and means no wait between interstitials.
  config.interstitialIntervalSeconds = Seconds(json, "interstitialIntervalSeconds", source, true, kMaxIntervalSeconds);
  return config;
}

AdsConfig AdsConfig::Load(const std::filesystem::path& path) {
  return FromJson(ReadConfigJson(path, "the advertising configuration"), path.string());
}

}  // namespace Engine
