#pragma once

#include "core/game_state.h"

namespace Tundrel {

// The state of a match is the framework's, since the hub's data interface carries it.
using GameState = GameCore::GameState;

}  // namespace Tundrel
