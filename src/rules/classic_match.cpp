/*
 * Runs one Classic match and carries it to and from a JSON file. A match starts on a generated
 * board or is rebuilt by FromJson; Pop then changes the board, score and turn together and marks
 * the end once no group is left. FromJson reads what ToJson writes and throws std::runtime_error
 * when the members contradict each other, which Load answers by keeping the file aside and
 * returning no match.
 */
#include "rules/classic_match.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/json_file.h"
#include "engine/base/saturating.h"
#include "engine/base/stored_json.h"
#include "engine/base/write_batch.h"
#include "profile/classic_records.h"
#include "rules/classic_board_generator.h"
#include "rules/stage_rules.h"

namespace Tundrel {
namespace {

const nlohmann::json& MatchMember(const nlohmann::json& json, const char* name) {
  // Tested here because at() on a missing member would throw the JSON library's own exception,
  // which is not a std::runtime_error and would pass the handlers in FromJson and Load.
  if (!json.contains(name)) throw std::runtime_error(std::string("\"") + name + "\" is missing");
  return json.at(name);
}

int MatchCounter(const nlohmann::json& json, const char* name) {
  // MatchMember has thrown if the member is missing, so the at() in the message below always finds
  // it.
  const std::optional<int> number = Engine::JsonToInt(MatchMember(json, name));
  if (!number || *number < 0 || *number > ClassicMatch::kMaxCounter) {
    throw std::runtime_error(std::string("\"") + name + "\" is " +
                             Engine::QuoteJson(json.at(name)) + ", not a whole number from 0 to " +
                             std::to_string(ClassicMatch::kMaxCounter));
  }
  return *number;
}

bool MatchFlag(const nlohmann::json& json, const char* name) {
  const nlohmann::json& value = MatchMember(json, name);
  if (!value.is_boolean())
    throw std::runtime_error(std::string("\"") + name + "\" is not true or false");
  return value.get<bool>();
}

}  // namespace

ClassicMatch::ClassicMatch(const ClassicChoice& choice, std::uint64_t seed)
    : _choice(choice), _board(choice.Width(), choice.Height()) {
  if (!choice.ValidColours()) {
    throw std::invalid_argument("ClassicMatch: a Classic board has 3 to 5 colours, not " +
                                std::to_string(choice.colours));
  }
  const ClassicBoardGenerator generator(choice.Width(), choice.Height(), choice.colours);
  GeneratedBoard made = choice.clearable ? generator.Clearable(seed) : generator.Random(seed);
  _board = made.board;
  // Taken from the generator's result and not from the choice: when Clearable runs out of builds
  // it returns a random board marked false.
  _clearable = made.clearable;
  // A board without a single pair (only likely on a tiny board) ends at once.
  _ended = !_board.HasGroup();
}

// Sets only the choice and the board; FromJson fills in the score, turn and both flags afterwards.
ClassicMatch::ClassicMatch(const ClassicChoice& choice, ClassicBoard board)
    : _choice(choice), _board(std::move(board)) {}

ClassicMatch::PopOutcome ClassicMatch::Pop(int col, int row) {
  PopOutcome outcome;
  if (_ended) return outcome;
  // Counted before the pop, because the board returns only points and the group's cells are gone
  // by then.
  outcome.tiles = static_cast<int>(_board.GroupCells(col, row).size());
  // A fresh outcome is returned, as this one already holds a count of 0 or 1 although nothing
  // popped.
  if (outcome.tiles < 2) return {};
  outcome.points = _board.Pop(col, row);
  _score = Engine::SaturatingAdd(_score, outcome.points);
  _turn = Engine::SaturatingAdd(_turn, 1);
  // Checked on the settled board, since falling tiles and closing columns can bring new pairs
  // together. The bonus for the cats left is reported apart from the points, and only the
  // HighestScore goal adds it.
  if (!_board.HasGroup()) {
    _ended = true;
    outcome.ended = true;
    if (_choice.goal == ClassicGoal::HighestScore) {
      outcome.bonus = CalculateBonusScoreCommandExecutor::BonusFor(_board.TileCount());
      _score = Engine::SaturatingAdd(_score, outcome.bonus);
    }
  }
  return outcome;
}

nlohmann::ordered_json ClassicMatch::ToJson() const {
  nlohmann::ordered_json json;
  json["choice"] = ClassicChoiceToJson(_choice);
  json["clearableBoard"] = _clearable;
  json["score"] = _score;
  json["turn"] = _turn;
  json["ended"] = _ended;
  // Rows from the top, a colour digit or '.' per cell, so the file reads like the board.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // Row 0 is the bottom of the board, so the rows are written from the highest index down;
  // FromJson turns the order back.
  for (int row = _board.Height() - 1; row >= 0; --row) {
    std::string text;
    for (int col = 0; col < _board.Width(); ++col) {
      const int colour = _board.ColourAt(col, row);
      text += colour == ClassicBoard::kEmpty ? '.' : static_cast<char>('0' + colour);
    }
    rows.push_back(std::move(text));
  }
  json["board"] = std::move(rows);
  return json;
}

ClassicMatch ClassicMatch::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::runtime_error("the match is not an object");
  ClassicChoice choice;
  try {
    // Read before the board, because the choice gives the size and the number of colours that the
    // rows are checked against.
    choice = ClassicChoiceFromJson(MatchMember(json, "choice"));
  } catch (const std::runtime_error& problem) {
    throw std::runtime_error(std::string("\"choice\": ") + problem.what());
  }
  const nlohmann::json& rows = MatchMember(json, "board");
  if (!rows.is_array() || static_cast<int>(rows.size()) != choice.Height()) {
    throw std::runtime_error("\"board\" is not " + std::to_string(choice.Height()) + " rows");
  }
  ClassicBoard board(choice.Width(), choice.Height());
  for (int k = 0; k < choice.Height(); ++k) {
    const nlohmann::json& text = rows.at(static_cast<std::size_t>(k));
    // The type is tested before get_ref, whose type_error is not a std::runtime_error and would
    // escape Load.
    if (!text.is_string() ||
        static_cast<int>(text.get_ref<const std::string&>().size()) != choice.Width()) {
      throw std::runtime_error("\"board\" row " + std::to_string(k) + " is not " +
                               std::to_string(choice.Width()) + " cells");
    }
    const std::string& cells = text.get_ref<const std::string&>();
    // On a board 10 high, the first text row is row 9 and the last is row 0.
    const int row = choice.Height() - 1 - k;
    for (int col = 0; col < choice.Width(); ++col) {
      const char cell = cells[static_cast<std::size_t>(col)];
      if (cell == '.') continue;
      // With 4 colours the digits 0 to 3 pass and 4 is refused.
      if (cell < '0' || cell >= '0' + choice.colours) {
        throw std::runtime_error("\"board\" row " + std::to_string(k) + " holds '" +
                                 std::string(1, cell) + "', not a colour of the board nor '.'");
      }
      board.SetColour(col, row, cell - '0');
    }
  }
  // Play leaves a settled board after each pop, so a stored one must have no gap either. Comparing
  // each tile with the cell just below finds a gap anywhere in the column.
  for (int col = 0; col < board.Width(); ++col) {
    for (int row = 1; row < board.Height(); ++row) {
      if (board.ColourAt(col, row) != ClassicBoard::kEmpty &&
          board.ColourAt(col, row - 1) == ClassicBoard::kEmpty) {
        throw std::runtime_error("\"board\" has a cat above an empty cell in column " +
                                 std::to_string(col));
      }
    }
    // Floating tiles in this column and those before it are ruled out by now, so an empty row 0
    // means an empty column. Column 0 has no left neighbour to compare.
    if (col > 0 && board.ColourAt(col, 0) != ClassicBoard::kEmpty &&
        board.ColourAt(col - 1, 0) == ClassicBoard::kEmpty) {
      throw std::runtime_error("\"board\" has column " + std::to_string(col) +
                               " right of an empty one");
    }
  }
  ClassicMatch match(choice, std::move(board));
  match._clearable = MatchFlag(json, "clearableBoard");
  match._score = MatchCounter(json, "score");
  match._turn = MatchCounter(json, "turn");
  match._ended = MatchFlag(json, "ended");
  // The flag must be the opposite of HasGroup, so equal values are a contradiction. A match stored
  // as running without a group could never end, because Pop sets the flag only after a group has
  // popped.
  if (match._ended == match._board.HasGroup()) {
    throw std::runtime_error(match._ended ? "\"ended\" is true on a board with a group left"
                                          : "\"ended\" is false on a board without a group");
  }
  return match;
}

std::optional<ClassicMatch> ClassicMatch::Load(const std::filesystem::path& dataDir) {
  // A save of several files that was cut short is finished before the match is read.
  Engine::WriteBatch::Recover(dataDir);
  const std::filesystem::path path = dataDir / kFileName;
  const Engine::JsonFileRead read = Engine::ReadJsonFile(path);
  if (!read.Ok()) return std::nullopt;
  // A repeated member leaves open which value was meant, so the whole match is refused instead of
  // picking one.
  if (!read.repeatedKeys.empty()) {
    Engine::Files::KeepAside(
        path, "it gives the member \"" + read.repeatedKeys.front() + "\" more than once");
    return std::nullopt;
  }
  // Only std::runtime_error is caught, so a new check in FromJson or its helpers has to throw that
  // type to have the file kept aside.
  try {
    return FromJson(read.value);
  } catch (const std::runtime_error& problem) {
    Engine::Files::KeepAside(
        path, std::string("it does not hold a possible Classic match: ") + problem.what());
    return std::nullopt;
  }
}

bool ClassicMatch::Save(const std::filesystem::path& dataDir) const {
  // The ordered JSON keeps the members in the order ToJson adds them, and dump() without an indent
  // puts them on one line.
  return Engine::Files::WriteAtomic(dataDir / kFileName, ToJson().dump());
}

bool ClassicMatch::RemoveFile(const std::filesystem::path& dataDir) {
  return Engine::Files::Remove(dataDir / kFileName);
}

}  // namespace Tundrel
