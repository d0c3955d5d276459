#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tundrel {

// The contents of one stage reward chest and the stage index from which it is due.
struct LevelRewardConfig {
  int stage = 0;
  int numCoin = 0;
  int numChangeColor = 0;
  int numRocket = 0;
};

// When the random gift of a match may appear, and the coin amounts of the level-up reward.
struct RandomRewardConfig {
  int stageUnlock = 0;
  float ratePerStage = 0.0f;
  int requireEndTurn = 0;
  std::vector<int> coins;
  int maxCoin = 0;
};

// The tuning numbers of a match, read once from the level configuration asset and never changed
// by the game. Loading refuses a file that is missing, is not JSON, lacks a field or breaks a
// limit (empty lists, chests out of order, a repeat distance below 1), naming the file and the
// field. A value built in code that breaks those limits makes the lookups throw std::out_of_range.
class LevelConfig {
 public:
  int welcomeGiftCoin = 0;
  std::vector<int> targetPoints;
  int repeatedTargetPoints = 0;
  int increaseTargetPointsPer10Levels = 0;
  int stageUnlockChangeColor = 0;
  int stageUnlockShuffle = 0;
  int stageUnlockRocket = 0;
  int stageUnlockBomb = 0;
  std::vector<LevelRewardConfig> levelRewardConfigs;
  int repeatedLevelReward = 0;
  RandomRewardConfig randomRewardConfig;

  // Where the game finds the shipped configuration, relative to the assets folder.
  static constexpr const char* kAssetPath = "config/level.json";

  // Reads and checks the configuration file; throws std::runtime_error naming the file and the
  // field when it cannot be used.
  static LevelConfig Load(const std::filesystem::path& path);
  // The same checks on JSON already parsed; `source` names where it came from in the errors.
  static LevelConfig FromJson(const nlohmann::json& json, const std::string& source);

  // The total match score needed to clear the stage with this index. Past the end of
  // targetPoints each stage adds a step that grows every 10 stages; the result saturates at the
  // largest int rather than overflowing.
  int GetTargetPoint(int stage) const;
  // The first chest whose stage lies beyond the last one claimed. Past the end of the list, a copy
  // of the last chest repeated every repeatedLevelReward stages.
  LevelRewardConfig GetNextReward(int lastRewardLevel) const;
  // One of randomRewardConfig.coins, drawn uniformly from the shared generator.
  int GetRandomCoin() const;
};

}  // namespace Tundrel
