/*
 * Keeps the best Classic results in memory and moves them to and from their JSON file. Record
 * updates the map under the choice's RecordKey, ToJson and Save write it out, and Load reads the
 * file and hands it to FromJson. The reading helpers report a bad value as std::runtime_error; the
 * outer steps add where it was found, and Load turns the final message into the reason for keeping
 * the file aside.
 */
#include "profile/classic_records.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/json_file.h"
#include "engine/base/stored_json.h"
#include "engine/base/write_batch.h"

namespace Tundrel {
namespace {

// Checks for the object and the member before at(), because the JSON library's own exceptions do
// not derive from std::runtime_error and would pass the catch in Load.
const nlohmann::json& RecordMember(const nlohmann::json& json, const char* name) {
  if (!json.is_object() || !json.contains(name))
    throw std::runtime_error(std::string("\"") + name + "\" is missing");
  return json.at(name);
}

// Accepts 0 to max inclusive. The later json.at(name) is sure to find the member, since
// RecordMember has already thrown if it was absent.
int RecordCounter(const nlohmann::json& json, const char* name, int max) {
  const std::optional<int> number = Engine::JsonToInt(RecordMember(json, name));
  if (!number || *number < 0 || *number > max) {
    throw std::runtime_error(std::string("\"") + name + "\" is " +
                             Engine::QuoteJson(json.at(name)) + ", not a whole number from 0 to " +
                             std::to_string(max));
  }
  return *number;
}

std::string RecordText(const nlohmann::json& json, const char* name) {
  const nlohmann::json& value = RecordMember(json, name);
  if (!value.is_string()) throw std::runtime_error(std::string("\"") + name + "\" is not text");
  return value.get<std::string>();
}

// Every key a choice can have, so a stored key names one.
bool IsRecordKey(const std::string& key) {
  for (const ClassicSize size : {ClassicSize::Small, ClassicSize::Normal, ClassicSize::Large}) {
    for (int colours = ClassicChoice::kMinColours; colours <= ClassicChoice::kMaxColours;
         ++colours) {
      for (const ClassicGoal goal : {ClassicGoal::HighestScore, ClassicGoal::ClearBoard}) {
        // Builds the 3 x 3 x 2 = 18 possible keys and compares. The false for clearable has no
        // effect, as the key does not contain it.
        if (ClassicChoice{size, colours, goal, false}.RecordKey() == key) return true;
      }
    }
  }
  return false;
}

}  // namespace

nlohmann::ordered_json ClassicChoiceToJson(const ClassicChoice& choice) {
  nlohmann::ordered_json json;
  json["size"] = ClassicSizeName(choice.size);
  json["colours"] = choice.colours;
  json["goal"] = ClassicGoalName(choice.goal);
  json["clearable"] = choice.clearable;
  return json;
}

ClassicChoice ClassicChoiceFromJson(const nlohmann::json& json) {
  ClassicChoice choice;
  const std::optional<ClassicSize> size = ClassicSizeNamed(RecordText(json, "size"));
  if (!size)
    throw std::runtime_error("\"size\" is " + Engine::QuoteJson(json.at("size")) +
                             ", not small, normal or large");
  choice.size = *size;
  // Two checks share the work: 6 fails here against the maximum, while 2 passes here and fails
  // ValidColours below.
  choice.colours = RecordCounter(json, "colours", ClassicChoice::kMaxColours);
  if (!choice.ValidColours())
    throw std::runtime_error("\"colours\" is " + std::to_string(choice.colours) + ", not 3 to 5");
  const std::optional<ClassicGoal> goal = ClassicGoalNamed(RecordText(json, "goal"));
  if (!goal)
    throw std::runtime_error("\"goal\" is " + Engine::QuoteJson(json.at("goal")) +
                             ", not score or clear");
  choice.goal = *goal;
  const nlohmann::json& clearable = RecordMember(json, "clearable");
  if (!clearable.is_boolean()) throw std::runtime_error("\"clearable\" is not true or false");
  choice.clearable = clearable.get<bool>();
  return choice;
}

std::optional<ClassicRecords::Best> ClassicRecords::BestFor(const ClassicChoice& choice) const {
  const auto found = _best.find(choice.RecordKey());
  if (found == _best.end()) return std::nullopt;
  return found->second;
}

bool ClassicRecords::Record(const ClassicChoice& choice, const ClassicResult& result) {
  // try_emplace leaves an existing entry as it is, so `first` tells whether this result was just
  // stored. The count starts at 0 because the next step adds this match.
  auto [entry, first] = _best.try_emplace(choice.RecordKey(), Best{result, 0});
  Best& best = entry->second;
  // Stops at kMaxCounter, since FromJson rejects a larger count and with it the whole file.
  if (best.finished < kMaxCounter) ++best.finished;
  // The first result of a kind is already in place and counts as the best, even with a score of 0.
  if (first) return true;
  if (!result.Beats(best.result, choice.goal)) return false;
  // Replaces the result alone, so the count of finished matches carries on.
  best.result = result;
  return true;
}

nlohmann::ordered_json ClassicRecords::ToJson() const {
  nlohmann::ordered_json json;
  json["version"] = 1;
  nlohmann::ordered_json best = nlohmann::ordered_json::object();
  for (const auto& [key, entry] : _best) {
    best[key] = {{"score", entry.result.score},
                 {"tilesLeft", entry.result.tilesLeft},
                 {"finished", entry.finished}};
  }
  json["best"] = std::move(best);
  // Left out until a board has been chosen; FromJson accepts its absence.
  if (_lastChoice) json["lastChoice"] = ClassicChoiceToJson(*_lastChoice);
  return json;
}

// All or nothing: the first impossible value throws, and the records read so far are dropped with
// the local object.
ClassicRecords ClassicRecords::FromJson(const nlohmann::json& json) {
  ClassicRecords records;
  if (!json.is_object()) throw std::runtime_error("the records are not an object");
  // Checked before the other members, so a file of another version is refused for its version and
  // not for a detail of its contents.
  if (RecordCounter(json, "version", kMaxCounter) != 1)
    throw std::runtime_error("\"version\" is not 1");
  const nlohmann::json& best = RecordMember(json, "best");
  if (!best.is_object()) throw std::runtime_error("\"best\" is not an object");
  for (const auto& [key, entry] : best.items()) {
    if (!IsRecordKey(key))
      throw std::runtime_error("\"best\" names the board \"" + key + "\", which does not exist");
    try {
      // The bound on tilesLeft is 150, the cells of the large board (15 x 10), and it applies to
      // all three sizes.
      records._best[key] = Best{
          {RecordCounter(entry, "score", kMaxCounter), RecordCounter(entry, "tilesLeft", 15 * 10)},
          RecordCounter(entry, "finished", kMaxCounter)};
    } catch (const std::runtime_error& problem) {
      // Puts the key in front of the inner message, giving for example: "best" of "small-3-clear":
      // "score" is missing.
      throw std::runtime_error("\"best\" of \"" + key + "\": " + problem.what());
    }
  }
  if (json.contains("lastChoice")) {
    try {
      records._lastChoice = ClassicChoiceFromJson(json.at("lastChoice"));
    } catch (const std::runtime_error& problem) {
      throw std::runtime_error(std::string("\"lastChoice\": ") + problem.what());
    }
  }
  return records;
}

ClassicRecords ClassicRecords::Load(const std::filesystem::path& dataDir) {
  // A save of several files that was cut short is finished before the records are read.
  Engine::WriteBatch::Recover(dataDir);
  const std::filesystem::path path = dataDir / kFileName;
  const Engine::JsonFileRead read = Engine::ReadJsonFile(path);
  if (!read.Ok()) return {};
  // A repeated member leaves it open which value was meant, so the file is refused before FromJson
  // sees it.
  if (!read.repeatedKeys.empty()) {
    Engine::Files::KeepAside(
        path, "it gives the member \"" + read.repeatedKeys.front() + "\" more than once");
    return {};
  }
  try {
    return FromJson(read.value);
  } catch (const std::runtime_error& problem) {
    Engine::Files::KeepAside(path,
                             std::string("it does not hold possible records: ") + problem.what());
    return {};
  }
}

// Writes what ToJson builds, which is the shape FromJson reads.
bool ClassicRecords::Save(const std::filesystem::path& dataDir) const {
  return Engine::Files::WriteAtomic(dataDir / kFileName, ToJson().dump());
}

}  // namespace Tundrel
