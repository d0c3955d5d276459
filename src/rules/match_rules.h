#pragma once

#include <string>

#include "core/game_hub.h"
#include "rules/main_game_data.h"
#include "rules/serializer_settings.h"

namespace Tundrel {

// Wires a game hub with the match rules: every request handler of the rules, registered once
// here so the game screen, the tests and the benchmarks all run the same set. Registering on a
// hub that already serves one of these requests throws std::logic_error from the hub.
void RegisterMatchRules(GameCore::GameHub<MainGameData>& hub);

// Adds the standing end-turn requests of a match, in the order they must run: the random-gift
// check counts the turn before the save writes it, and the board log comes last.
void EnqueueMatchEndTurnRequests(GameCore::GameHub<MainGameData>& hub,
                                 const SerializerSettings& settings,
                                 const std::string& saveFileName);

}  // namespace Tundrel
