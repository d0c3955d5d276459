#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "profile/classic_choice.h"

namespace Tundrel {

// The best Classic result for each size x colours x goal, how many matches of each were finished,
// and the board last chosen (the chooser opens on it). Kept in a file of its own
// (kFileName), so the profile and the stage game's match file keep their shape and an older game
// never sees it. A file that cannot be read or holds impossible values is kept aside with a
// warning and the records start empty; nothing is written over it.
class ClassicRecords {
 public:
  static constexpr const char* kFileName = "ClassicRecords.data";
  // The largest score or count stored; beyond it the file is damaged.
  static constexpr int kMaxCounter = 1'000'000'000;

  struct Best {
    ClassicResult result;
    int finished = 0;

    friend bool operator==(const Best&, const Best&) = default;
  };

  // The best result of the choice's size, colours and goal, none before one was finished.
  std::optional<Best> BestFor(const ClassicChoice& choice) const;
  // Counts a finished match; true when its result is the new best of its kind.
  bool Record(const ClassicChoice& choice, const ClassicResult& result);
  const std::map<std::string, Best>& All() const { return _best; }

  std::optional<ClassicChoice> LastChoice() const { return _lastChoice; }
  void SetLastChoice(const ClassicChoice& choice) { _lastChoice = choice; }

  nlohmann::ordered_json ToJson() const;
  // Throws std::runtime_error naming the member when the JSON holds no possible records.
  static ClassicRecords FromJson(const nlohmann::json& json);

  // The records in the data folder's file: empty when there is none or it was kept aside.
  static ClassicRecords Load(const std::filesystem::path& dataDir);
  // Writes the file atomically (held by an open WriteBatch); false when the write failed.
  bool Save(const std::filesystem::path& dataDir) const;

  friend bool operator==(const ClassicRecords&, const ClassicRecords&) = default;

 private:
  std::map<std::string, Best> _best;
  std::optional<ClassicChoice> _lastChoice;
};

// A choice as the stored files write it, and back; FromJson throws std::runtime_error naming the
// member that is missing or impossible.
nlohmann::ordered_json ClassicChoiceToJson(const ClassicChoice& choice);
ClassicChoice ClassicChoiceFromJson(const nlohmann::json& json);

}  // namespace Tundrel
