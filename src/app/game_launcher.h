#pragma once

#include <span>
#include <string_view>

namespace Tundrel {

// Runs the game with its command line (without the program name) and returns the process's exit
// code: 0 when the game or its script ended normally, 1 when the script failed or the game could
// not start (no display, unusable assets), 2 for a command line it cannot follow.
int RunGame(std::span<const std::string_view> args);

}  // namespace Tundrel
