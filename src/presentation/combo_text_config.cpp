/*
 * Reads the caption rules from JSON and checks each value before using it. The first fault throws
 * std::runtime_error, so the caller gets the complete list or nothing. Messages start with the
 * file and, inside a rule, give the path of the field, such as "comboTextConfigs[2].max" for the
 * third rule.
 */
#include "presentation/combo_text_config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/files.h"

namespace Tundrel {

namespace {

// Being [[noreturn]], it lets the code after a failed check rely on the value being there.
[[noreturn]] void FailComboConfig(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

int WholeNumber(const std::filesystem::path& file, const nlohmann::json& rule, const char* key,
                const std::string& field) {
  const auto value = rule.find(key);
  // Only JSON integers pass: 3 is taken, while 3.0 and "3" are refused.
  if (value == rule.end() || !value->is_number_integer()) {
    FailComboConfig(file, "\"" + field + "." + key + "\" needs a whole number of tiles");
  }
  return value->get<int>();
}

}  // namespace

std::vector<ComboTextConfig> ComboTextConfig::Load(const std::filesystem::path& file) {
  const auto text = Engine::Files::ReadAll(file);
  if (!text) FailComboConfig(file, "the caption configuration cannot be read; check that the file exists");
  // With exceptions turned off, broken JSON comes back as a discarded value and is reported in the
  // same form as the other faults.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) FailComboConfig(file, "the caption configuration is not a JSON object");
  const auto rules = json.find("comboTextConfigs");
  // An empty list is accepted and gives no rules.
  if (rules == json.end() || !rules->is_array()) FailComboConfig(file, "\"comboTextConfigs\" needs a list of caption rules");

  std::vector<ComboTextConfig> configs;
  for (std::size_t i = 0; i < rules->size(); ++i) {
    const std::string field = "comboTextConfigs[" + std::to_string(i) + "]";
    const nlohmann::json& rule = (*rules)[i];
    if (!rule.is_object()) FailComboConfig(file, "\"" + field + "\" must be an object");
    ComboTextConfig config;
    config.min = WholeNumber(file, rule, "min", field);
    config.max = WholeNumber(file, rule, "max", field);
    // Equal bounds are allowed and make a rule for a single group size.
    if (config.max < config.min) FailComboConfig(file, "\"" + field + ".max\" is below its min");
    const auto words = rule.find("words");
    if (words == rule.end() || !words->is_array() || words->empty()) {
      FailComboConfig(file, "\"" + field + ".words\" needs at least one caption");
    }
    for (const nlohmann::json& word : *words) {
      if (!word.is_string()) FailComboConfig(file, "\"" + field + ".words\" holds " + word.dump() + ", not a caption");
      config.sprites.push_back(word.get<std::string>());
    }
    configs.push_back(std::move(config));
  }
  return configs;
}

}  // namespace Tundrel
