#pragma once

namespace Tundrel {

// Stages are counted from 0 in the match, the profile and the level configuration, and from 1
// wherever a player reads them. Pure arithmetic; it cannot fail.
constexpr int ShownStageNumber(int stage) { return stage + 1; }

}  // namespace Tundrel
