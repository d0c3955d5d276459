#pragma once

#include "rules/level_config.h"

namespace Tundrel {

class UserData;

// Where the player stands with the stage-reward chests: the next chest not yet claimed and whether
// the player has reached its stage (the highest stage reached counts, whatever the running match).
// The one rule by which the main menu offers the chest and the chest popup pays it out. Throws
// what LevelConfig::GetNextReward throws for a configuration without chests.
struct StageRewardProgress {
  LevelRewardConfig next;
  bool reached = false;

  static StageRewardProgress Of(const LevelConfig& config, const UserData& profile);
};

}  // namespace Tundrel
