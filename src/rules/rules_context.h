#pragma once

#include "core/data_source.h"
#include "profile/user_data.h"
#include "rules/level_config.h"
#include "rules/main_game_data.h"

namespace Tundrel {

// What a rule handler reaches besides its hub: the match data, the player profile and the level
// configuration. A missing profile or configuration is a set-up mistake and throws
// std::logic_error saying what to publish first.
MainGameData& MatchData(GameCore::IDataSource& dataSource);
UserData& Profile();
const LevelConfig& Config();

}  // namespace Tundrel
