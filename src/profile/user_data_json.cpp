/*
 * Converts the profile to and from its stored JSON object. Writing builds ordered JSON field by
 * field; reading passes the members through one MemberReader, which assigns those that convert and
 * collects a description of each one that does not. Reading does not stop at a bad member, so one
 * damaged value costs only itself. The powerup maps and match records have their own helpers,
 * which report into the same reader so that the caller gets a single list.
 */
#include "profile/user_data_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/stored_json.h"

namespace Tundrel {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Sets the order in which powerups are written and read. The names of these types must match the
// list given to CheckNames in ReadPowerupMap, or a valid entry would be reported as unknown.
constexpr std::array<PowerupType, 4> kStoredPowerups = {
    PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb};

// The kind is checked first because get<bool> throws on any other kind; a stored 1 or "true" is
// therefore refused, not converted.
std::optional<bool> AsBool(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

// Reads members into fields, collecting a description of every member that had the wrong kind.
class MemberReader {
 public:
  // `prefix` places the member in the stored object for the warning ("matchRecords[2].").
  void Read(const Json& object, const std::string& prefix, const std::string& name, int& field) {
    Apply(object, prefix, name, field, Engine::JsonToInt, "a whole number in the 32-bit range");
  }
  // The type of the field selects the overload and with it the range: 3000000000 fits a time field
  // but is refused for coin.
  void Read(const Json& object, const std::string& prefix, const std::string& name,
            std::int64_t& field) {
    Apply(object, prefix, name, field, Engine::JsonToInt64, "a whole number in the 64-bit range");
  }
  void Read(const Json& object, const std::string& prefix, const std::string& name, bool& field) {
    Apply(object, prefix, name, field, AsBool, "true or false");
  }

  void Problem(const std::string& path, const std::string& text) {
    _problems.push_back("member \"" + path + "\" " + text);
  }

  // Warns of every member of `object` outside `known` (a damaged name, or one of another program)
  // and of every known one that is missing, which keeps its default.
  void CheckNames(const Json& object, const std::string& prefix, std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : object.items()) {
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        // The value is quoted in the message because it is not loaded into the profile.
        Problem(prefix + name, "is not known and is dropped (its value was " + Engine::QuoteJson(value) + ")");
      }
    }
    for (std::string_view name : known) {
      if (!object.contains(name)) Problem(prefix + std::string(name), "is missing; it keeps its default");
    }
  }

  // Moves the list out, so call it once, after the last read.
  std::vector<std::string> Take() { return std::move(_problems); }

 private:
  template <typename T, typename Convert>
  void Apply(const Json& object, const std::string& prefix, const std::string& name, T& field,
             Convert convert, const char* expected) {
    const auto found = object.find(name);
    // Absence is reported by CheckNames; a report here would list the same member twice.
    if (found == object.end()) return;
    // Tests whether the conversion gave a value, not the value itself, so a stored 0 or false is
    // still assigned.
    if (const std::optional<T> value = convert(*found)) {
      field = *value;
    } else {
      Problem(prefix + name, "is " + Engine::QuoteJson(*found) + ", not " + expected + "; it keeps its default");
    }
  }

  std::vector<std::string> _problems;
};

// Reads one powerup map over its defaults. With {"Bomb": 5} as the quantities of a new profile,
// Bomb becomes 5, the other three stay at 3, and three missing names are reported.
template <typename T>
void ReadPowerupMap(const Json& stored, const char* name, std::map<PowerupType, T>& map,
                    MemberReader& reader) {
  const auto found = stored.find(name);
  if (found == stored.end()) return;
  if (!found->is_object()) {
    reader.Problem(name, "is " + Engine::QuoteJson(*found) + ", not an object of powerup names; it keeps its defaults");
    return;
  }
  reader.CheckNames(*found, std::string(name) + ".", {"ChangeColor", "Shuffle", "Rocket", "Bomb"});
  for (PowerupType type : kStoredPowerups) {
    // map[type] would add a zero or false entry if there were none; the default survives because
    // the UserData constructor fills in all four.
    reader.Read(*found, std::string(name) + ".", std::string(PowerupTypeName(type)), map[type]);
  }
}

void ReadMatchRecords(const Json& stored, std::vector<MatchRecordPtr>& records,
                      MemberReader& reader) {
  const auto found = stored.find("matchRecords");
  if (found == stored.end()) return;
  if (!found->is_array()) {
    reader.Problem("matchRecords", "is " + Engine::QuoteJson(*found) + ", not an array of records; no record is loaded");
    return;
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    const Json& entry = (*found)[i];
    // Uses the position in the stored array, which can differ from the position in the loaded list
    // once an entry has been left out.
    const std::string path = "matchRecords[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      reader.Problem(path, "is " + Engine::QuoteJson(entry) + ", not a record; it is left out");
      continue;
    }
    auto record = std::make_shared<MatchRecord>();
    reader.CheckNames(entry, path + ".", {"stage", "score", "isPlaying"});
    // A member that is missing or of the wrong kind does not reject the record: {"stage": 4} loads
    // as stage 4 with score 0, not playing, and two problems are reported.
    reader.Read(entry, path + ".", "stage", record->stage);
    reader.Read(entry, path + ".", "score", record->score);
    reader.Read(entry, path + ".", "isPlaying", record->isPlaying);
    // A match never has a negative stage or score, and one restarted from such a record would
    // break the rules in the middle of play.
    if (record->stage < 0 || record->score < 0) {
      reader.Problem(path, "has stage " + std::to_string(record->stage) + " and score " +
                               std::to_string(record->score) + ", which no match reaches; it is left out");
      continue;
    }
    records.push_back(std::move(record));
  }
}

// A powerup that the map lacks is left out, not written as zero, so the next load gives it the
// constructor's default. Keys outside kStoredPowerups are not written.
template <typename T>
OrderedJson PowerupMapToJson(const std::map<PowerupType, T>& map) {
  // Made an object explicitly: a default JSON value is null, which an empty map would then be
  // stored as and ReadPowerupMap would refuse.
  OrderedJson object = OrderedJson::object();
  for (PowerupType type : kStoredPowerups) {
    if (const auto found = map.find(type); found != map.end()) {
      object[std::string(PowerupTypeName(type))] = found->second;
    }
  }
  return object;
}

}  // namespace

std::string UserDataToJson(const UserData& user) {
  // An explicit array for the same reason: a profile without records must store [], since
  // ReadMatchRecords reports null as a problem.
  OrderedJson records = OrderedJson::array();
  for (const MatchRecordPtr& record : user.matchRecords) {
    if (!record) continue;
    OrderedJson entry;
    entry["stage"] = record->stage;
    entry["score"] = record->score;
    entry["isPlaying"] = record->isPlaying;
    records.push_back(std::move(entry));
  }

  // The ordered type keeps members in the order they are assigned; the plain json type would sort
  // them by name.
  OrderedJson json;
  json["receiveWelcomeGift"] = user.receiveWelcomeGift;
  json["coin"] = user.coin;
  json["highscore"] = user.highscore;
  json["enableSound"] = user.enableSound;
  json["enableMusic"] = user.enableMusic;
  json["isSingleTap"] = user.isSingleTap;
  json["totalPlayedStage"] = user.totalPlayedStage;
  json["currentRandomStep"] = user.currentRandomStep;
  json["lastReceivedRewardStage"] = user.lastReceivedRewardStage;
  json["maxStage"] = user.maxStage;
  json["unlockedRandomGift"] = user.unlockedRandomGift;
  json["useFreeContinue"] = user.useFreeContinue;
  json["lastSpinTime"] = user.lastSpinTime;
  json["firstLaunchTime"] = user.firstLaunchTime;
  json["lastWatchAdsShop"] = user.lastWatchAdsShop;
  json["matchRecords"] = std::move(records);
  json["powerupQuantities"] = PowerupMapToJson(user.powerupQuantities);
  json["powerupUnlocked"] = PowerupMapToJson(user.powerupUnlocked);
  return json.dump();
}

// The caller must pass an object, as LoadOrCreate checks. A new profile field needs an entry in
// three places: UserDataToJson, the name list below and a Read call. If the name list is
// forgotten, the field loads but is reported as unknown, and that makes LoadOrCreate keep a copy
// of a sound profile.
std::vector<std::string> ApplyUserDataJson(const Json& stored, UserData& user) {
  MemberReader reader;
  reader.CheckNames(stored, "",
                    {"receiveWelcomeGift", "coin", "highscore", "enableSound", "enableMusic", "isSingleTap",
                     "totalPlayedStage", "currentRandomStep", "lastReceivedRewardStage", "maxStage",
                     "unlockedRandomGift", "useFreeContinue", "lastSpinTime", "firstLaunchTime",
                     "lastWatchAdsShop", "matchRecords", "powerupQuantities", "powerupUnlocked"});
  reader.Read(stored, "", "receiveWelcomeGift", user.receiveWelcomeGift);
  reader.Read(stored, "", "coin", user.coin);
  reader.Read(stored, "", "highscore", user.highscore);
  reader.Read(stored, "", "enableSound", user.enableSound);
  reader.Read(stored, "", "enableMusic", user.enableMusic);
  reader.Read(stored, "", "isSingleTap", user.isSingleTap);
  reader.Read(stored, "", "totalPlayedStage", user.totalPlayedStage);
  reader.Read(stored, "", "currentRandomStep", user.currentRandomStep);
  reader.Read(stored, "", "lastReceivedRewardStage", user.lastReceivedRewardStage);
  reader.Read(stored, "", "maxStage", user.maxStage);
  reader.Read(stored, "", "unlockedRandomGift", user.unlockedRandomGift);
  reader.Read(stored, "", "useFreeContinue", user.useFreeContinue);
  reader.Read(stored, "", "lastSpinTime", user.lastSpinTime);
  reader.Read(stored, "", "firstLaunchTime", user.firstLaunchTime);
  reader.Read(stored, "", "lastWatchAdsShop", user.lastWatchAdsShop);
  ReadMatchRecords(stored, user.matchRecords, reader);
  ReadPowerupMap(stored, "powerupQuantities", user.powerupQuantities, reader);
  ReadPowerupMap(stored, "powerupUnlocked", user.powerupUnlocked, reader);
  return reader.Take();
}

}  // namespace Tundrel
