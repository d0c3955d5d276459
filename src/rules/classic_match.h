#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "profile/classic_choice.h"
#include "rules/classic_board.h"
#include "rules/tile.h"

namespace Tundrel {

// One Classic match: a single board of the chosen size and colours, no target, no coins and no
// powerups. Pops score as in the stage game (5 n²); when no group is left the match ends, and
// with the goal "Highest score" the stage game's end bonus is added. Pops on an ended match or on
// a cell without a group change nothing.
class ClassicMatch {
 public:
  // The file beside the stage game's match that holds a running Classic match.
  static constexpr const char* kFileName = "ClassicGame.data";
  static constexpr int kMaxCounter = 1'000'000'000;

  struct PopOutcome {
    // Cats popped (0 when nothing popped) and the points they scored.
    int tiles = 0;
    int points = 0;
    bool ended = false;
    // Added to the score when the pop ended the match.
    int bonus = 0;
  };

  // A fresh board for the choice, built clearable when the choice asks for it. A choice whose
  // colours are outside 3-5 is a programming error (std::invalid_argument).
  ClassicMatch(const ClassicChoice& choice, std::uint64_t seed);

  const ClassicChoice& Choice() const { return _choice; }
  const ClassicBoard& Board() const { return _board; }
  int Score() const { return _score; }
  int Turn() const { return _turn; }
  bool Ended() const { return _ended; }
  // Whether the board was built clearable (the choice asked for it and the build succeeded).
  bool Clearable() const { return _clearable; }
  ClassicResult Result() const { return {_score, _board.TileCount()}; }

  PopOutcome Pop(int col, int row);

  nlohmann::ordered_json ToJson() const;
  // Throws std::runtime_error naming the member when the JSON holds no possible match (a member
  // missing or of the wrong kind, a board not of the choice's size, a colour beyond the choice's,
  // a cat above an empty cell, a column right of an empty one, a counter outside 0-kMaxCounter,
  // an ended mark that disagrees with the board).
  static ClassicMatch FromJson(const nlohmann::json& json);

  // The match in the data folder's file; none when there is none, or when it cannot be read
  // (then kept aside with a warning, so nothing overwrites it).
  static std::optional<ClassicMatch> Load(const std::filesystem::path& dataDir);
  // Writes the match atomically (held by an open WriteBatch); false when the write failed.
  bool Save(const std::filesystem::path& dataDir) const;
  static bool RemoveFile(const std::filesystem::path& dataDir);

 private:
  ClassicMatch(const ClassicChoice& choice, ClassicBoard board);

  ClassicChoice _choice;
  ClassicBoard _board;
  int _score = 0;
  int _turn = 0;
  bool _ended = false;
  bool _clearable = false;
};

}  // namespace Tundrel
