/*
 * Tests the level rules read from JSON: target points per stage, reward chests, random coin
 * amounts, and the errors for broken input. Most tests start from one small valid configuration
 * built in memory and change a single thing in it; the file tests write theirs to a temporary
 * directory, and the last test loads the configuration from the source assets. Queries that have
 * no answer are expected to throw std::out_of_range, while loading problems throw
 * std::runtime_error with the file's name in the message.
 */
#include "rules/level_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/random.h"

namespace {

using nlohmann::json;
using Tundrel::LevelConfig;
using Tundrel::LevelRewardConfig;

// A small, valid configuration; each test changes what it is about.
json ValidJson() {
  // The tables of expected values further down are worked out from these numbers, so changing one
  // here means recalculating them. Chest stages ascend strictly and ratePerStage stays within 1,
  // as loading demands.
  return json::parse(R"({
    "welcomeGiftCoin": 30,
    "targetPoints": [100, 250, 400],
    "repeatedTargetPoints": 50,
    "increaseTargetPointsPer10Levels": 10,
    "stageUnlockChangeColor": 1,
    "stageUnlockShuffle": 2,
    "stageUnlockRocket": 3,
    "stageUnlockBomb": 4,
    "levelRewardConfigs": [
      {"stage": 2, "numCoin": 10, "numChangeColor": 1, "numRocket": 0},
      {"stage": 5, "numCoin": 20, "numChangeColor": 0, "numRocket": 1},
      {"stage": 9, "numCoin": 40, "numChangeColor": 2, "numRocket": 3}
    ],
    "repeatedLevelReward": 4,
    "randomRewardConfig": {
      "stageUnlock": 2, "ratePerStage": 0.5, "requireEndTurn": 5,
      "coins": [5, 10, 15], "maxCoin": 50
    }
  })");
}

// The second argument is the name that error messages quote for this configuration.
LevelConfig ValidConfig() { return LevelConfig::FromJson(ValidJson(), "test.json"); }

// Stepping one stage at a time, as a player sees the targets grow.
int TargetByStepping(const LevelConfig& config, int stage) {
  // The last list entry has index n - 1, so stage - (n - 1) is the number of steps taken past the
  // list. The integer division gives 0 for steps 1 to 10, 1 for steps 11 to 20, and so on. With
  // the valid configuration, stage 13 is 11 steps: 400 + 10 * 50 + 60 = 960.
  const int n = static_cast<int>(config.targetPoints.size());
  if (stage < n) return config.targetPoints[stage];
  int target = config.targetPoints.back();
  for (int m = 1; m <= stage - (n - 1); ++m) {
    target += config.repeatedTargetPoints + config.increaseTargetPointsPer10Levels * ((m - 1) / 10);
  }
  return target;
}

TEST(LevelConfig, ReadsEveryField) {
  const LevelConfig config = ValidConfig();
  EXPECT_EQ(config.welcomeGiftCoin, 30);
  EXPECT_EQ(config.targetPoints, (std::vector<int>{100, 250, 400}));
  EXPECT_EQ(config.repeatedTargetPoints, 50);
  EXPECT_EQ(config.increaseTargetPointsPer10Levels, 10);
  EXPECT_EQ(config.stageUnlockChangeColor, 1);
  EXPECT_EQ(config.stageUnlockShuffle, 2);
  EXPECT_EQ(config.stageUnlockRocket, 3);
  EXPECT_EQ(config.stageUnlockBomb, 4);
  ASSERT_EQ(config.levelRewardConfigs.size(), 3u);
  const LevelRewardConfig& last = config.levelRewardConfigs[2];
  EXPECT_EQ(last.stage, 9);
  EXPECT_EQ(last.numCoin, 40);
  EXPECT_EQ(last.numChangeColor, 2);
  EXPECT_EQ(last.numRocket, 3);
  EXPECT_EQ(config.repeatedLevelReward, 4);
  EXPECT_EQ(config.randomRewardConfig.stageUnlock, 2);
  EXPECT_FLOAT_EQ(config.randomRewardConfig.ratePerStage, 0.5f);
  EXPECT_EQ(config.randomRewardConfig.requireEndTurn, 5);
  EXPECT_EQ(config.randomRewardConfig.coins, (std::vector<int>{5, 10, 15}));
  EXPECT_EQ(config.randomRewardConfig.maxCoin, 50);
}

TEST(LevelConfig, TargetPointsInAndPastTheList) {
  const LevelConfig config = ValidConfig();
  // The list has n = 3 entries; past it each stage adds 50, and 10 more after every 10 steps.
  const struct {
    int stage;
    int target;
  } cases[] = {
      {0, 100}, {2, 400},     // in the list; n - 1 is the last entry
      {3, 450},               // n: one step
      {12, 900},              // n + 9: ten steps of 50
      {13, 960},              // n + 10: the step has grown to 60
      {22, 1500}, {23, 1570}  // twenty steps, then the step of 70
  };
  // The hand-computed cases pin the boundaries: the last list entry, the first step past it, and
  // both sides of the points where the step grows.
  for (const auto& c : cases) {
    EXPECT_EQ(config.GetTargetPoint(c.stage), c.target) << "stage " << c.stage;
  }
  // Compares the answers with the step-by-step sum over 200 stages, which passes 19 growths of the
  // step. ASSERT stops at the first mismatch instead of printing one for each later stage.
  for (int stage = 0; stage < 200; ++stage) {
    ASSERT_EQ(config.GetTargetPoint(stage), TargetByStepping(config, stage)) << "stage " << stage;
  }
}

TEST(LevelConfig, TargetPointSaturatesAndRefusesWhatItCannotAnswer) {
  LevelConfig config = ValidConfig();
  // The total grows with the square of the number of steps, so at the largest stage it is far
  // outside the range of int. The answer must be clamped to the nearest limit: INT_MAX here, and
  // INT_MIN below where the steps are negative.
  EXPECT_EQ(config.GetTargetPoint(INT_MAX), INT_MAX);
  config.repeatedTargetPoints = -50;
  config.increaseTargetPointsPer10Levels = -10;
  EXPECT_EQ(config.GetTargetPoint(INT_MAX), INT_MIN);

  EXPECT_THROW(config.GetTargetPoint(-1), std::out_of_range);
  // A default-constructed configuration has no targets, so there is no last entry to continue from
  // and even stage 0 must be refused.
  LevelConfig empty;
  EXPECT_THROW(empty.GetTargetPoint(0), std::out_of_range);
}

TEST(LevelConfig, NextRewardWalksTheListThenRepeatsTheLastChest) {
  const LevelConfig config = ValidConfig();  // chests at 2, 5, 9; then every 4 stages
  // The expected stage is the first chest stage strictly greater than lastRewardLevel. Past the
  // list the chests stand at 9 + 4k: after 12 comes 13 (k = 1), after 13 comes 17 (k = 2), and
  // after 100 comes 101 (k = 23).
  const struct {
    int lastRewardLevel;
    int stage;
    int numCoin;
  } cases[] = {
      {-1, 2, 10}, {0, 2, 10}, {1, 2, 10},  // below the first entry
      {2, 5, 20},  {4, 5, 20}, {5, 9, 40},  // equal to an entry gives the one after it
      {9, 13, 40}, {12, 13, 40}, {13, 17, 40}, {100, 101, 40},  // past the list
  };
  for (const auto& c : cases) {
    const LevelRewardConfig next = config.GetNextReward(c.lastRewardLevel);
    EXPECT_EQ(next.stage, c.stage) << "after " << c.lastRewardLevel;
    EXPECT_EQ(next.numCoin, c.numCoin) << "after " << c.lastRewardLevel;
  }
  // A repeated chest carries the whole content of the last entry, not just its coins, with a new
  // stage number. The checks on the list afterwards make sure that this stage was written to a
  // copy and the configuration kept its 9.
  const LevelRewardConfig repeated = config.GetNextReward(9);
  EXPECT_EQ(repeated.numChangeColor, 2);
  EXPECT_EQ(repeated.numRocket, 3);
  EXPECT_EQ(config.levelRewardConfigs.size(), 3u);
  EXPECT_EQ(config.levelRewardConfigs.back().stage, 9);
}

TEST(LevelConfig, NextRewardRefusesWhatItCannotAnswer) {
  LevelConfig config = ValidConfig();
  // A stored claim at the largest stage leaves no stage after it; nothing overflows.
  EXPECT_EQ(config.GetNextReward(INT_MAX).stage, INT_MAX);

  // Set directly on the object, because FromJson refuses a repeat of 0. With no distance between
  // repeated chests there is nothing to answer past the list, so a claim at 9 throws while a claim
  // at 8 still finds the entry at 9.
  config.repeatedLevelReward = 0;
  EXPECT_EQ(config.GetNextReward(8).stage, 9);  // still answered from the list
  EXPECT_THROW(config.GetNextReward(9), std::out_of_range);
  // Without entries there is no last chest to repeat either, so even the lowest claim throws.
  config.levelRewardConfigs.clear();
  EXPECT_THROW(config.GetNextReward(0), std::out_of_range);
}

TEST(LevelConfig, RandomCoinDrawsEveryAmountAndNothingElse) {
  // The fixed seed makes the draws the same on each run, so the test cannot fail now and then by
  // missing an amount.
  Engine::Random::Seed(7);
  const LevelConfig config = ValidConfig();
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(config.GetRandomCoin());
  // Comparing whole sets checks both directions: no listed amount is missing after 300 draws, and
  // nothing outside the list was drawn.
  EXPECT_EQ(seen, (std::set<int>{5, 10, 15}));

  LevelConfig single = config;
  single.randomRewardConfig.coins = {8};
  EXPECT_EQ(single.GetRandomCoin(), 8);
  // An empty list leaves nothing to pick an index from, so the draw must throw rather than return
  // a made-up amount.
  single.randomRewardConfig.coins.clear();
  EXPECT_THROW(single.GetRandomCoin(), std::out_of_range);
}

TEST(LevelConfig, BrokenConfigurationsNameTheFileAndTheField) {
  // Each case damages one thing and names the path the error must show, with dots for nested
  // objects and an index for list entries. The quotes belong to the expected text: a message about
  // "targetPoints[1]" does not satisfy a case that expects "targetPoints". The chest cases
  // together require stages that start above 0 and rise strictly, so an equal neighbour is refused
  // like a smaller one.
  const struct {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* field;
  } cases[] = {
      {"missing targets", [](json& j) { j.erase("targetPoints"); }, "\"targetPoints\""},
      {"empty targets", [](json& j) { j["targetPoints"] = json::array(); }, "\"targetPoints\""},
      {"empty chests", [](json& j) { j["levelRewardConfigs"] = json::array(); },
       "\"levelRewardConfigs\""},
      {"empty coins", [](json& j) { j["randomRewardConfig"]["coins"] = json::array(); },
       "\"randomRewardConfig.coins\""},
      {"repeat 0", [](json& j) { j["repeatedLevelReward"] = 0; }, "\"repeatedLevelReward\""},
      {"repeat -3", [](json& j) { j["repeatedLevelReward"] = -3; }, "\"repeatedLevelReward\""},
      {"chests descending", [](json& j) { j["levelRewardConfigs"][2]["stage"] = 4; },
       "\"levelRewardConfigs[2].stage\""},
      {"two chests at one stage", [](json& j) { j["levelRewardConfigs"][1]["stage"] = 2; },
       "\"levelRewardConfigs[1].stage\""},
      {"first chest at stage 0", [](json& j) { j["levelRewardConfigs"][0]["stage"] = 0; },
       "\"levelRewardConfigs[0].stage\""},
      {"chest without coins", [](json& j) { j["levelRewardConfigs"][1].erase("numCoin"); },
       "\"levelRewardConfigs[1].numCoin\""},
      {"chest not an object", [](json& j) { j["levelRewardConfigs"][0] = 2; },
       "\"levelRewardConfigs[0]\""},
      {"target a text", [](json& j) { j["targetPoints"][1] = "250"; }, "\"targetPoints[1]\""},
      {"fraction", [](json& j) { j["welcomeGiftCoin"] = 2.5; }, "\"welcomeGiftCoin\""},
      {"beyond 32 bits", [](json& j) { j["repeatedTargetPoints"] = 3000000000LL; },
       "\"repeatedTargetPoints\""},
      {"rate above 1", [](json& j) { j["randomRewardConfig"]["ratePerStage"] = 1.5; },
       "\"randomRewardConfig.ratePerStage\""},
      {"no random gift", [](json& j) { j.erase("randomRewardConfig"); }, "\"randomRewardConfig\""},
      {"random gift a list", [](json& j) { j["randomRewardConfig"] = json::array(); },
       "\"randomRewardConfig\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each case, so that one case's damage does not carry over into the next.
    json broken = ValidJson();
    c.breakIt(broken);
    try {
      LevelConfig::FromJson(broken, "config/broken.json");
      // Reached when FromJson accepted the broken input. The handler below takes
      // std::runtime_error alone; nlohmann's own exceptions do not derive from it, so one that
      // leaked out unconverted would fail the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("config/broken.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
  }
}

class LevelConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
    // writable buffer. After the call the string holds the real directory name, which is why it is
    // copied to _dir afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tundrel-level-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
  }
  // Removes the directory with whatever the test wrote, so a test need not delete its own files.
  void TearDown() override { std::filesystem::remove_all(_dir); }

  // The message of the error that loading `path` throws.
  static std::string LoadError(const std::filesystem::path& path) {
    // When nothing is thrown the result is "loaded", which contains neither a path nor an error
    // text, so the callers' searches fail as they should.
    try {
      LevelConfig::Load(path);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "loaded";
  }

  std::filesystem::path _dir;
};

TEST_F(LevelConfigFile, LoadsAFileAndRefusesMissingOrUnparsableOnes) {
  const auto good = _dir / "level.json";
  ASSERT_TRUE(Engine::Files::WriteAtomic(good, ValidJson().dump(2)));
  // Stage 3 is the first one past the three listed targets: 400 + 50 = 450. One derived value is
  // enough to show that the file's content arrived.
  EXPECT_EQ(LevelConfig::Load(good).GetTargetPoint(3), 450);

  const auto missing = _dir / "absent.json";
  EXPECT_NE(LoadError(missing).find(missing.string()), std::string::npos);

  const auto notJson = _dir / "truncated.json";
  // Cut off in the middle of a key, as an interrupted write would leave it. The message must name
  // the file and also say that the JSON itself is unreadable.
  ASSERT_TRUE(Engine::Files::WriteAtomic(notJson, R"({"welcomeGiftCoin": 30, "target)"));
  const std::string message = LoadError(notJson);
  EXPECT_NE(message.find(notJson.string()), std::string::npos) << message;
  EXPECT_NE(message.find("not valid JSON"), std::string::npos) << message;

  const auto list = _dir / "list.json";
  // This parses as JSON but is a list where an object is required, so it gets past the parser and
  // must be refused by the configuration's own checks, again naming the file.
  ASSERT_TRUE(Engine::Files::WriteAtomic(list, "[1, 2]"));
  EXPECT_NE(LoadError(list).find(list.string()), std::string::npos);
  // The game's asset folder is read only: a bad configuration is reported, never moved.
  EXPECT_TRUE(std::filesystem::exists(notJson));
}

// The configuration the game ships: loads, and gives a new player a gentle first hour.
TEST(ShippedLevelConfig, LoadsAndFitsAFirstHour) {
  // Reads from the source tree through a path fixed at build time, so an edit to the game's
  // balance is checked here. The limits below are design bounds rather than exact values, which
  // leaves room for tuning within them.
  const auto path = std::filesystem::path(TUNDREL_SOURCE_ASSETS_DIR) / LevelConfig::kAssetPath;
  const LevelConfig config = LevelConfig::Load(path);

  // A random board scores about 1,000 to 2,000: the first target is within reach and every
  // later one asks for more than the one before.
  EXPECT_LE(config.GetTargetPoint(0), 1200);
  // Compares each stage with the one before it up to stage 99, covering both the listed targets
  // and the repeated steps past them.
  for (int stage = 1; stage < 100; ++stage) {
    ASSERT_GT(config.GetTargetPoint(stage), config.GetTargetPoint(stage - 1)) << stage;
  }

  // Powerups arrive one at a time within the first ten stages; change colour comes first, as
  // its teaching board opens the stage it unlocks at.
  const std::vector<int> unlocks = {config.stageUnlockChangeColor, config.stageUnlockShuffle,
                                    config.stageUnlockRocket, config.stageUnlockBomb};
  // Sorted order alone would allow two powerups at the same stage; the set drops duplicates, so
  // equal sizes mean that all four stages differ.
  EXPECT_GE(unlocks.front(), 1);
  EXPECT_TRUE(std::is_sorted(unlocks.begin(), unlocks.end()));
  EXPECT_EQ(std::set<int>(unlocks.begin(), unlocks.end()).size(), unlocks.size());
  EXPECT_LE(unlocks.back(), 10);

  // A chest every few stages, from early on, and a random gift from an early stage.
  EXPECT_LE(config.GetNextReward(0).stage, 3);
  // Walks from chest to chest by feeding each answer back in as the last claim, which is why the
  // loop header has no step. The first assertion also guarantees progress: without a larger stage
  // the loop would not end.
  for (int claimed = config.GetNextReward(0).stage; claimed < 60;) {
    const int next = config.GetNextReward(claimed).stage;
    ASSERT_GT(next, claimed);
    ASSERT_LE(next - claimed, 5) << "after " << claimed;
    claimed = next;
  }
  EXPECT_LE(config.randomRewardConfig.stageUnlock, 3);
  EXPECT_GT(config.randomRewardConfig.ratePerStage, 0.0f);
  const auto& coins = config.randomRewardConfig.coins;
  // The maximum has to be at least as large as the biggest amount that can be drawn, or the reward
  // shown as the top one would be smaller than an ordinary draw.
  EXPECT_GE(config.randomRewardConfig.maxCoin, *std::max_element(coins.begin(), coins.end()));
  EXPECT_GT(config.welcomeGiftCoin, 0);
}

}  // namespace
