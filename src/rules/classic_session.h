#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "profile/classic_choice.h"
#include "profile/classic_records.h"
#include "rules/classic_match.h"

namespace Tundrel {

// A Classic match as the game plays it, with its stored files in the data folder: the match in
// ClassicMatch::kFileName and the best results in ClassicRecords::kFileName, never the stage
// game's files. Starting writes the new match and the choice (the chooser's next default) in one
// write batch; every pop that changes the match writes the match file; the pop that ends the match
// records its result and removes the match file in one batch, so a kill at any moment leaves the
// match before or after a whole pop, and a finished match is counted exactly once.
class ClassicSession {
 public:
  struct Turn {
    ClassicMatch::PopOutcome outcome;
    // The ending pop made a new best result of its size, colours and goal.
    bool newBest = false;
  };

  // A new match of the choice, replacing any stored Classic match.
  static ClassicSession Start(const ClassicChoice& choice, std::uint64_t seed,
                              std::filesystem::path dataDir);
  // The stored Classic match, none when there is none or it could not be read (kept aside).
  static std::optional<ClassicSession> Resume(std::filesystem::path dataDir);
  // Whether a Classic match is stored to continue.
  static bool HasStoredMatch(const std::filesystem::path& dataDir);

  const ClassicMatch& Match() const { return _match; }
  const ClassicRecords& Records() const { return _records; }

  Turn Pop(int col, int row);

 private:
  ClassicSession(ClassicMatch match, ClassicRecords records, std::filesystem::path dataDir)
      : _match(std::move(match)), _records(std::move(records)), _dataDir(std::move(dataDir)) {}

  ClassicMatch _match;
  ClassicRecords _records;
  std::filesystem::path _dataDir;
};

}  // namespace Tundrel
