#pragma once

#include <cstdint>

namespace GameCore {

// Where a match stands. The numbers are written to the match file, so they never change.
enum class GameState : std::int32_t {
  NotInitialized = 0,
  Initialized = 1,
  Playing = 2,
  Ended = 3,
};

}  // namespace GameCore
