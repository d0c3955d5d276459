/*
 * Turns the wheel's JSON into a checked SpinConfig. Load reads the file and passes its path along
 * as the source name, and FromJson puts that name at the front of its error texts. The first bad
 * field ends loading with an exception, so no half-filled configuration is returned.
 */
#include "menus/spin_config.h"

#include <stdexcept>

#include "engine/base/json_file.h"
#include "menus/menu_config_fields.h"

namespace Tundrel {

using namespace MenuConfigFields;

SpinConfig SpinConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  SpinConfig config;
  config.waitTimeBeforeNextSpin = Whole(json, "waitTimeBeforeNextSpin", source, 0, kMaxWaitTime);
  const nlohmann::json& items = Field(json, "items", source);
  if (!items.is_array() || items.size() < 2) {
    throw std::runtime_error(source + ": field \"items\" must be a list of at least two segments");
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Names the segment counting from 0, for example "config/spin.json: items[2]".
    const std::string where = source + ": items[" + std::to_string(i) + "]";
    SpinItem item;
    const std::string reward = Word(items[i], "reward", where);
    // The match is exact, so "coin" in small letters is refused.
    if (reward == "Coin") {
      item.reward = SpinReward::Coin;
    } else if (reward == "ChangeColor") {
      item.reward = SpinReward::ChangeColor;
    } else {
      throw std::runtime_error(where + ": field \"reward\" must be \"Coin\" or \"ChangeColor\", not \"" + reward + "\"");
    }
    // The upper limit of 1000000 fits an int, so the cast loses nothing.
    item.quantity = static_cast<int>(Whole(items[i], "quantity", where, 1, 1000000));
    item.sprite = Word(items[i], "sprite", where);
    config.items.push_back(std::move(item));
  }
  return config;
}

SpinConfig SpinConfig::Load(const std::filesystem::path& path) {
  return FromJson(Engine::ReadConfigJson(path, "the lucky spin configuration"), path.string());
}

}  // namespace Tundrel
