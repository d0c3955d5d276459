/*
 * Looks up the chest after the last claimed stage and compares its stage with the highest one
 * reached, where an equal stage counts.
 */
#include "menus/stage_reward_progress.h"

#include "profile/user_data.h"

namespace Tundrel {

StageRewardProgress StageRewardProgress::Of(const LevelConfig& config, const UserData& profile) {
  const LevelRewardConfig next = config.GetNextReward(profile.lastReceivedRewardStage);
  return {next, profile.maxStage >= next.stage};
}

}  // namespace Tundrel
