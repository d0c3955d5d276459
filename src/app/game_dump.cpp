/*
 * Gathers the state of a run into one JSON object by reading the screen through the probe and the
 * profile through its locator. Keys keep the order in which they are added, and each is written
 * even when its source is absent, so a script can tell null from a missing key.
 */
#include "app/game_dump.h"

#include "widgets/screen_probe.h"
#include "core/locator.h"
#include "profile/user_data.h"
#include "profile/user_data_json.h"
#include "rules/classic_match.h"
#include "rules/main_game_data.h"

namespace Tundrel {

nlohmann::ordered_json DumpState(const std::string& sceneName, const ScreenProbe* probe,
                                 nlohmann::ordered_json elements) {
  nlohmann::ordered_json dump;
  dump["scene"] = sceneName;
  const MainGameData* match = probe != nullptr ? probe->Match() : nullptr;
  dump["match"] = match != nullptr ? match->ToJson() : nlohmann::ordered_json();
  // The highlighted group is not part of the match file; scripts see it here as [col, row] cells.
  nlohmann::ordered_json selection;
  // Without a match or a highlighted group the value stays null. A group with one tile at column
  // 3, row 5 gives [[3,5]].
  if (match != nullptr && match->selectingTiles) {
    selection = nlohmann::ordered_json::array();
    for (const TilePtr& tile : *match->selectingTiles) selection.push_back({tile->pos.col, tile->pos.row});
  }
  dump["selectingTiles"] = selection;
  const ClassicMatch* classic = probe != nullptr ? probe->ClassicMatchShown() : nullptr;
  dump["classic"] = classic != nullptr ? classic->ToJson() : nlohmann::ordered_json();
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // The profile arrives as JSON text, so it is parsed back to nest as an object instead of one
  // escaped string.
  dump["profile"] = profile ? nlohmann::ordered_json::parse(UserDataToJson(*profile)) : nlohmann::ordered_json();
  dump["lockTouch"] = probe != nullptr && probe->LockTouch();
  dump["animating"] = probe != nullptr && probe->Busy();
  dump["selectingPowerup"] =
      std::string(PowerupTypeName(probe != nullptr ? probe->SelectingPowerup() : PowerupType::None));
  dump["popups"] = probe != nullptr ? probe->PopupsShown() : std::vector<std::string>();
  dump["elements"] = std::move(elements);
  return dump;
}

}  // namespace Tundrel
