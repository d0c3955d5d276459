/*
 * Turns the level configuration JSON into a checked LevelConfig and answers the per-stage lookups
 * from it. Load reads and parses the text, then FromJson pulls the fields through a ConfigReader
 * that throws at the first bad one, so a caller gets a complete configuration or an exception.
 * GetTargetPoint and GetNextReward continue their lists past the end by formula, computing in 64
 * bits and clamping to int last. The lookups test for empty lists themselves, because the fields
 * are public and can be filled without FromJson.
 */
#include "rules/level_config.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/random.h"

namespace Tundrel {

namespace {

using Json = nlohmann::json;

// Kept as 64-bit values so that a wide number is compared before it is narrowed.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();

// A sum can overflow only when both operands have the same sign, so the sign of a alone tells
// which end of the range was passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return a > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

// On overflow neither factor is 0, so comparing the two signs is enough to choose the end: unlike
// signs give the minimum, like signs the maximum.
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                              : std::numeric_limits<std::int64_t>::max();
  }
  return product;
}

int ClampToInt(std::int64_t value) {
  if (value > kIntMax) return static_cast<int>(kIntMax);
  if (value < kIntMin) return static_cast<int>(kIntMin);
  return static_cast<int>(value);
}

// Reads the fields of the configuration one by one, so that every error names the file and the
// exact field ("levelRewardConfigs[2].stage") together with what to change.
class ConfigReader {
 public:
  explicit ConfigReader(const std::string& source) : _source(source) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw std::runtime_error(_source + ": field \"" + field + "\" " + problem);
  }

  // `name` is the key looked up and `field` the full path shown in an error. The result refers
  // into `object`, so it is valid while that JSON value lives unchanged.
  const Json& Member(const Json& object, const std::string& name, const std::string& field) const {
    const auto found = object.find(name);
    if (found == object.end()) Fail(field, "is missing; add it to the level configuration");
    return *found;
  }

  int Int(const Json& value, const std::string& field) const {
    bool fits = false;
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
    // number would become -1 and pass the range test. A string or a number with a fraction, even
    // 3.0, matches neither branch and is refused.
    if (value.is_number_unsigned()) {
      fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kIntMax);
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      fits = number >= kIntMin && number <= kIntMax;
    }
    if (!fits) {
      Fail(field, "must be a whole number between " + std::to_string(kIntMin) + " and " +
                      std::to_string(kIntMax) + ", not " + value.dump());
    }
    return value.get<int>();
  }

  int IntMember(const Json& object, const std::string& name, const std::string& prefix = "") const {
    return Int(Member(object, name, prefix + name), prefix + name);
  }

  const Json& ObjectMember(const Json& object, const std::string& name,
                           const std::string& prefix = "") const {
    const Json& value = Member(object, name, prefix + name);
    if (!value.is_object()) Fail(prefix + name, "must be a JSON object, not " + value.dump());
    return value;
  }

  // A list that the lookups index into, so an empty one is refused here.
  const Json& NonEmptyArrayMember(const Json& object, const std::string& name,
                                  const std::string& prefix = "") const {
    const Json& value = Member(object, name, prefix + name);
    if (!value.is_array()) Fail(prefix + name, "must be a JSON array, not " + value.dump());
    if (value.empty()) Fail(prefix + name, "must not be empty; give at least one entry");
    return value;
  }

  std::vector<int> IntList(const Json& object, const std::string& name,
                           const std::string& prefix = "") const {
    const Json& array = NonEmptyArrayMember(object, name, prefix);
    std::vector<int> values;
    values.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      // The index goes into the error path, so a bad fourth entry of targetPoints is reported as
      // "targetPoints[3]".
      values.push_back(Int(array[i], prefix + name + "[" + std::to_string(i) + "]"));
    }
    return values;
  }

 private:
  // A reference, not a copy: the source string must outlive the reader. FromJson meets this by
  // keeping its reader local to the call that received the string.
  const std::string& _source;
};

LevelRewardConfig ReadReward(const ConfigReader& reader, const Json& entry,
                             const std::string& field) {
  if (!entry.is_object()) reader.Fail(field, "must be a JSON object, not " + entry.dump());
  const std::string prefix = field + ".";
  LevelRewardConfig reward;
  reward.stage = reader.IntMember(entry, "stage", prefix);
  reward.numCoin = reader.IntMember(entry, "numCoin", prefix);
  reward.numChangeColor = reader.IntMember(entry, "numChangeColor", prefix);
  reward.numRocket = reader.IntMember(entry, "numRocket", prefix);
  return reward;
}

RandomRewardConfig ReadRandomReward(const ConfigReader& reader, const Json& object) {
  const std::string prefix = "randomRewardConfig.";
  RandomRewardConfig random;
  random.stageUnlock = reader.IntMember(object, "stageUnlock", prefix);
  const Json& rate = reader.Member(object, "ratePerStage", prefix + "ratePerStage");
  // The type is tested first because get<double> throws nlohmann's own exception on a non-number,
  // without the field name. The range is tested as double because 1.00000001 would round to 1.0f
  // and slip through after narrowing.
  if (!rate.is_number() || rate.get<double>() < 0.0 || rate.get<double>() > 1.0) {
    reader.Fail(prefix + "ratePerStage", "must be a chance from 0 to 1, not " + rate.dump());
  }
  random.ratePerStage = rate.get<float>();
  random.requireEndTurn = reader.IntMember(object, "requireEndTurn", prefix);
  random.coins = reader.IntList(object, "coins", prefix);
  random.maxCoin = reader.IntMember(object, "maxCoin", prefix);
  return random;
}

}  // namespace

LevelConfig LevelConfig::Load(const std::filesystem::path& path) {
  const std::string source = path.string();
  const std::optional<std::string> text = Engine::Files::ReadAll(path);
  if (!text) {
    throw std::runtime_error(source +
                             ": the level configuration is missing or cannot be read; check the "
                             "assets folder");
  }
  Json json;
  try {
    json = Json::parse(*text);
  } catch (const Json::parse_error& error) {
    throw std::runtime_error(source + ": the level configuration is not valid JSON (" +
                             error.what() + ")");
  }
  return FromJson(json, source);
}

LevelConfig LevelConfig::FromJson(const Json& json, const std::string& source) {
  const ConfigReader reader(source);
  // Checked before the first lookup: find on a value that is not an object finds nothing, so the
  // error would blame a missing field instead.
  if (!json.is_object()) {
    throw std::runtime_error(source + ": the level configuration must be a JSON object");
  }

  LevelConfig config;
  config.welcomeGiftCoin = reader.IntMember(json, "welcomeGiftCoin");
  config.targetPoints = reader.IntList(json, "targetPoints");
  config.repeatedTargetPoints = reader.IntMember(json, "repeatedTargetPoints");
  config.increaseTargetPointsPer10Levels =
      reader.IntMember(json, "increaseTargetPointsPer10Levels");
  config.stageUnlockChangeColor = reader.IntMember(json, "stageUnlockChangeColor");
  config.stageUnlockShuffle = reader.IntMember(json, "stageUnlockShuffle");
  config.stageUnlockRocket = reader.IntMember(json, "stageUnlockRocket");
  config.stageUnlockBomb = reader.IntMember(json, "stageUnlockBomb");

  // The chests end up in strictly ascending order of stage, which GetNextReward relies on when it
  // returns the first match.
  const Json& rewards = reader.NonEmptyArrayMember(json, "levelRewardConfigs");
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const std::string field = "levelRewardConfigs[" + std::to_string(i) + "]";
    LevelRewardConfig reward = ReadReward(reader, rewards[i], field);
    // A new profile has claimed up to stage 0, so a chest there could never be handed out.
    if (i == 0 && reward.stage < 1) {
      reader.Fail(field + ".stage", "is " + std::to_string(reward.stage) +
                                        " but the first chest must come at stage 1 or later");
    }
    // A chest at the same stage as the one before it could never be handed out either.
    if (!config.levelRewardConfigs.empty() &&
        reward.stage <= config.levelRewardConfigs.back().stage) {
      reader.Fail(field + ".stage", "is " + std::to_string(reward.stage) +
                                        " but must be greater than the stage of the "
                                        "chest before it (" +
                                        std::to_string(config.levelRewardConfigs.back().stage) +
                                        "); list the chests in ascending order of stage");
    }
    config.levelRewardConfigs.push_back(reward);
  }

  config.repeatedLevelReward = reader.IntMember(json, "repeatedLevelReward");
  // GetNextReward divides by this distance, so 0 must not get through, and a negative one would
  // move the repeats backwards.
  if (config.repeatedLevelReward < 1) {
    reader.Fail("repeatedLevelReward",
                "is " + std::to_string(config.repeatedLevelReward) +
                    " but must be at least 1 (stages between repeated chests)");
  }
  config.randomRewardConfig =
      ReadRandomReward(reader, reader.ObjectMember(json, "randomRewardConfig"));
  return config;
}

int LevelConfig::GetTargetPoint(int stage) const {
  if (stage < 0)
    throw std::out_of_range("LevelConfig: stage index " + std::to_string(stage) + " is negative");
  const auto count = static_cast<std::int64_t>(targetPoints.size());
  // With an empty list count is 0, so a stage that is not negative falls through to the check
  // below instead of indexing.
  if (stage < count) return targetPoints[static_cast<std::size_t>(stage)];
  if (targetPoints.empty()) throw std::out_of_range("LevelConfig: targetPoints is empty");

  // Step m (from 1) adds repeatedTargetPoints + increase * floor((m - 1) / 10). Over k steps with
  // q full tens and r steps left over, the growth terms add up to 10 * q(q-1)/2 + r * q.
  const std::int64_t steps = stage - (count - 1);
  const std::int64_t tens = steps / 10;
  const std::int64_t rest = steps % 10;
  // For 5 listed targets and stage 27, steps is 27 - 4 = 23, tens 2 and rest 3, giving 5 * 2 * 1 +
  // 3 * 2 = 16. Step by step, steps 1-10 add 0 units, 11-20 add 1 apiece (10) and 21-23 add 2
  // apiece (6).
  const std::int64_t growthUnits = 5 * tens * (tens - 1) + rest * tens;
  std::int64_t target = targetPoints.back();
  target = SaturatingAdd(target, SaturatingMul(repeatedTargetPoints, steps));
  // Stages near the top of int make growthUnits about 2.3e17, so an increase of 50 would already
  // leave the 64-bit range; hence the saturating product. In the example above, a repeat of 2000
  // and an increase of 100 add 46000 + 1600 to the last target.
  target = SaturatingAdd(target, SaturatingMul(increaseTargetPointsPer10Levels, growthUnits));
  return ClampToInt(target);
}

LevelRewardConfig LevelConfig::GetNextReward(int lastRewardLevel) const {
  // The list must be ascending: the loop stops at the first chest beyond lastRewardLevel, which is
  // then also the nearest one.
  for (const LevelRewardConfig& reward : levelRewardConfigs) {
    if (reward.stage > lastRewardLevel) return reward;
  }
  if (levelRewardConfigs.empty())
    throw std::out_of_range("LevelConfig: levelRewardConfigs is empty");
  if (repeatedLevelReward < 1) {
    throw std::out_of_range(
        "LevelConfig: repeatedLevelReward must be at least 1 to repeat the last chest");
  }

  // The smallest whole number of repeats that passes lastRewardLevel; the last chest's stage is
  // not above it, or the loop would have returned that chest.
  LevelRewardConfig next = levelRewardConfigs.back();
  const std::int64_t behind = static_cast<std::int64_t>(lastRewardLevel) - next.stage;
  // With the last chest at stage 20 and a distance of 5, a last claim of 20 gives 0 / 5 + 1 = 1
  // repeat and stage 25; a claim of 27 gives 7 / 5 + 1 = 2 repeats and stage 30. The + 1 keeps a
  // chest claimed exactly on its stage from being offered again.
  const std::int64_t repeats = behind / repeatedLevelReward + 1;
  // Just the stage moves; the coins and boosters stay those of the last listed chest.
  next.stage = ClampToInt(next.stage + repeats * repeatedLevelReward);
  return next;
}

int LevelConfig::GetRandomCoin() const {
  const std::vector<int>& coins = randomRewardConfig.coins;
  if (coins.empty()) throw std::out_of_range("LevelConfig: randomRewardConfig.coins is empty");
  return coins[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(coins.size())))];
}

}  // namespace Tundrel
