/*
 * Saves the match as JSON, restores it, and looks up tiles by cell. ToJson builds a JSON tree,
 * while ToCompactJsonText writes the same members in the same order straight into a string, so a
 * new member has to go into both and into FromJson. FromJson fills a fresh object through small
 * readers that throw by way of Reject. ReadTile judges one cell at a time, sharing a set of ids
 * seen so far, and CheckSettled then judges the board as a whole.
 */
#include "rules/main_game_data.h"

#include <charconv>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/stored_json.h"

namespace Tundrel {

namespace {

constexpr int kTypeCount = MainGameData::kTileTypeCount;
// The error texts below spell the limits out as 0-99, 0-4 and 10, so they have to change together
// with the constants.
constexpr int kTileCount = MainGameData::kBoardWidth * MainGameData::kBoardHeight;

// The type matters: ReadTile catches std::runtime_error to put the cell name in front of the
// problem.
[[noreturn]] void Reject(const std::string& problem) { throw std::runtime_error(problem); }

std::string CellName(int col, int row) {
  return "tiles[" + std::to_string(col) + "][" + std::to_string(row) + "]";
}

const nlohmann::json& Member(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) Reject(std::string("member \"") + name + "\" is missing");
  return *found;
}

// The two tests keep the messages apart: 2.5 is not a whole number, while 3000000000 is one but
// does not fit an int.
int IntMember(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = Member(object, name);
  if (!value.is_number_integer()) Reject(std::string("member \"") + name + "\" is not a whole number");
  const std::optional<int> number = Engine::JsonToInt(value);
  if (!number) Reject(std::string("member \"") + name + "\" is " + Engine::QuoteJson(value) + ", out of range");
  return *number;
}

// A counter of the match: never negative, and far enough below the top of its range that no
// turn can overflow it.
int CounterMember(const nlohmann::json& object, const char* name) {
  const int number = IntMember(object, name);
  if (number < 0 || number > MainGameData::kMaxCounter) {
    Reject(std::string("member \"") + name + "\" is " + std::to_string(number) + ", outside 0-" +
           std::to_string(MainGameData::kMaxCounter));
  }
  return number;
}

// Tiles rest on the ones below them and columns close up to the left, as the rules leave them
// after every turn.
void CheckSettled(const MainGameData::Board& tiles) {
  bool emptyColumnSeen = false;
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    // The bottom cell is enough to judge the column. The loop below rejects a tile over a gap, so
    // a column that passes it with row 0 empty has no tiles higher up either.
    const bool emptyColumn = tiles[col][0] == nullptr;
    for (int row = 1; row < MainGameData::kBoardHeight; ++row) {
      if (tiles[col][row] != nullptr && tiles[col][row - 1] == nullptr) {
        Reject(CellName(col, row) + " floats above an empty cell");
      }
    }
    // With columns 0 and 1 filled, 2 empty and 3 filled, the check fails at column 3; empty
    // columns at the right end pass.
    if (!emptyColumn && emptyColumnSeen) {
      Reject("column " + std::to_string(col) + " stands right of an empty column");
    }
    emptyColumnSeen = emptyColumnSeen || emptyColumn;
  }
}

bool BoolMember(const nlohmann::json& object, const char* name) {
  const nlohmann::json& value = Member(object, name);
  if (!value.is_boolean()) Reject(std::string("member \"") + name + "\" is not true or false");
  return value.get<bool>();
}

TilePtr ReadTile(const nlohmann::json& entry, int col, int row, std::set<int>& seenIds) {
  // A null entry is an empty cell, which is legal here; whether the gap is in a legal place is
  // left to CheckSettled.
  if (entry.is_null()) return nullptr;
  const std::string cell = CellName(col, row);
  if (!entry.is_object()) Reject(cell + " is neither null nor a tile");
  try {
    const int id = IntMember(entry, "id");
    const int typeId = IntMember(entry, "typeId");
    const nlohmann::json& pos = Member(entry, "pos");
    if (!pos.is_object()) Reject("member \"pos\" is not an object");
    const TilePos tilePos(IntMember(pos, "col"), IntMember(pos, "row"));
    if (id < 0 || id >= kTileCount) Reject("tile id " + std::to_string(id) + " is outside 0-99");
    // insert reports false in `second` when the id is already there. The set spans the whole
    // board, so a repeat in another column is caught too, while ids of popped tiles may simply be
    // absent.
    if (!seenIds.insert(id).second) Reject("tile id " + std::to_string(id) + " appears twice");
    if (typeId < 0 || typeId >= kTypeCount) Reject("typeId " + std::to_string(typeId) + " is outside 0-4");
    // The file gives the position twice, by place in the arrays and in "pos". Requiring them to
    // match means tile->pos can be used to index the loaded board.
    if (tilePos != TilePos(col, row)) {
      Reject("pos (" + std::to_string(tilePos.col) + ", " + std::to_string(tilePos.row) +
             ") disagrees with the cell");
    }
    auto tile = std::make_shared<Tile>(id, typeId);
    tile->pos = tilePos;
    return tile;
  } catch (const std::runtime_error& error) {
    // Rethrows with the cell in front, for example: tiles[3][4]: member "id" is missing.
    Reject(cell + ": " + error.what());
  }
}

}  // namespace

// A cell off the board reads like an empty one, so neighbours of an edge tile can be asked for
// without a bounds check, but the caller cannot tell the two cases apart.
TilePtr MainGameData::TileAt(int col, int row) const {
  if (col < 0 || col >= kBoardWidth || row < 0 || row >= kBoardHeight) return nullptr;
  return tiles[col][row];
}

nlohmann::ordered_json MainGameData::ToJson() const {
  using Json = nlohmann::ordered_json;
  // Built through the underlying containers, sized up front: the match is saved after every
  // turn and a hundred small objects grown one member at a time cost several times as much.
  const auto object = [](std::size_t members) {
    Json json(Json::value_t::object);
    json.get_ref<Json::object_t&>().reserve(members);
    return json;
  };
  const auto add = [](Json& json, const char* name, Json value) {
    // Appends without looking for an existing name, which is what saves the time; adding the same
    // name twice would leave two members in the object.
    json.get_ref<Json::object_t&>().emplace_back(name, std::move(value));
  };

  Json board(Json::value_t::array);
  auto& columns = board.get_ref<Json::array_t&>();
  columns.reserve(kBoardWidth);
  for (const auto& column : tiles) {
    Json cells(Json::value_t::array);
    auto& rows = cells.get_ref<Json::array_t&>();
    rows.reserve(kBoardHeight);
    for (const TilePtr& tile : column) {
      if (tile == nullptr) {
        // The null holds the place, so that an entry's index in the array remains its row.
        rows.emplace_back(nullptr);
        continue;
      }
      Json pos = object(2);
      add(pos, "col", tile->pos.col);
      add(pos, "row", tile->pos.row);
      Json entry = object(3);
      add(entry, "id", tile->id);
      add(entry, "typeId", tile->typeId);
      add(entry, "pos", std::move(pos));
      rows.push_back(std::move(entry));
    }
    columns.push_back(std::move(cells));
  }
  Json pictures = object(sprIndice.size());
  for (const auto& [typeId, picture] : sprIndice) add(pictures, std::to_string(typeId).c_str(), picture);

  // Room for eleven members, counting the gift flag that is written only while it is true.
  Json json = object(11);
  add(json, "stage", stage);
  add(json, "score", score);
  add(json, "lastScore", lastScore);
  add(json, "isStageClear", isStageClear);
  add(json, "isShowRandomGift", isShowRandomGift);
  if (isRandomGiftOnOffer) add(json, "isRandomGiftOnOffer", true);
  add(json, "turn", turn);
  add(json, "tiles", std::move(board));
  add(json, "sprIndice", std::move(pictures));
  add(json, "Version", _version);
  add(json, "GameState", static_cast<int>(_gameState));
  return json;
}

namespace {

// Appends JSON text: member names are fixed ASCII words, so nothing needs escaping.
class JsonText {
 public:
  explicit JsonText(std::string& text) : _text(text) {}

  JsonText& Raw(std::string_view text) {
    _text.append(text);
    return *this;
  }
  JsonText& Number(int value) {
    // The longest int, -2147483648, takes 11 characters, so the buffer is large enough and the
    // conversion cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _text.append(digits, end);
    return *this;
  }
  JsonText& Bool(bool value) { return Raw(value ? "true" : "false"); }

 private:
  std::string& _text;
};

}  // namespace

std::string MainGameData::ToCompactJsonText() const {
  // A full board takes a little under 5 kB.
  std::string text;
  // Reserving avoids regrowing the string as it fills; it is not a limit, and a longer text would
  // still be written whole.
  text.reserve(5120);
  JsonText json(text);
  json.Raw("{\"stage\":").Number(stage).Raw(",\"score\":").Number(score);
  json.Raw(",\"lastScore\":").Number(lastScore).Raw(",\"isStageClear\":").Bool(isStageClear);
  json.Raw(",\"isShowRandomGift\":").Bool(isShowRandomGift);
  if (isRandomGiftOnOffer) json.Raw(",\"isRandomGiftOnOffer\":true");
  json.Raw(",\"turn\":").Number(turn);
  json.Raw(",\"tiles\":[");
  for (int col = 0; col < kBoardWidth; ++col) {
    json.Raw(col == 0 ? "[" : ",[");
    for (int row = 0; row < kBoardHeight; ++row) {
      if (row > 0) json.Raw(",");
      const TilePtr& tile = tiles[col][row];
      if (tile == nullptr) {
        json.Raw("null");
        continue;
      }
      json.Raw("{\"id\":").Number(tile->id).Raw(",\"typeId\":").Number(tile->typeId);
      json.Raw(",\"pos\":{\"col\":").Number(tile->pos.col).Raw(",\"row\":").Number(tile->pos.row).Raw("}}");
    }
    json.Raw("]");
  }
  json.Raw("],\"sprIndice\":{");
  for (bool first = true; const auto& [typeId, picture] : sprIndice) {
    // JSON keys must be strings, so the colour is quoted and the picture is not: colour 2 with
    // picture 4 becomes "2":4.
    json.Raw(first ? "\"" : ",\"").Number(typeId).Raw("\":").Number(picture);
    first = false;
  }
  json.Raw("},\"Version\":").Number(_version).Raw(",\"GameState\":").Number(static_cast<int>(_gameState));
  json.Raw("}");
  return text;
}

// The object is returned after the last check has passed, so a rejected file leaves the caller
// with an exception and no half-filled match.
std::shared_ptr<MainGameData> MainGameData::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) Reject("the match is not a JSON object");
  auto data = std::make_shared<MainGameData>();
  data->stage = CounterMember(json, "stage");
  data->score = CounterMember(json, "score");
  data->lastScore = CounterMember(json, "lastScore");
  data->isStageClear = BoolMember(json, "isStageClear");
  data->isShowRandomGift = BoolMember(json, "isShowRandomGift");
  // Missing in the files of older builds and whenever no gift is on offer.
  data->isRandomGiftOnOffer = json.contains("isRandomGiftOnOffer") && BoolMember(json, "isRandomGiftOnOffer");
  data->turn = CounterMember(json, "turn");

  const nlohmann::json& board = Member(json, "tiles");
  // The exact size is settled before the loops, because operator[] on a const JSON array does not
  // check its index.
  if (!board.is_array() || board.size() != kBoardWidth) Reject("member \"tiles\" does not hold 10 columns");
  std::set<int> seenIds;
  for (int col = 0; col < kBoardWidth; ++col) {
    const nlohmann::json& column = board[static_cast<std::size_t>(col)];
    if (!column.is_array() || column.size() != kBoardHeight) {
      Reject("column " + std::to_string(col) + " of \"tiles\" does not hold 10 rows");
    }
    for (int row = 0; row < kBoardHeight; ++row) {
      data->tiles[col][row] = ReadTile(column[static_cast<std::size_t>(row)], col, row, seenIds);
    }
  }
  // Has to wait until the whole board is read, since it compares columns with one another.
  CheckSettled(data->tiles);

  const nlohmann::json& pictures = Member(json, "sprIndice");
  if (!pictures.is_object()) Reject("member \"sprIndice\" is not an object");
  for (const auto& [key, value] : pictures.items()) {
    // Accepting exactly one character keeps the subtraction below valid: "3" gives colour 3, while
    // "03", "10" and an empty key are refused.
    const bool knownKey = key.size() == 1 && key[0] >= '0' && key[0] < '0' + kTypeCount;
    if (!knownKey) Reject("sprIndice key \"" + key + "\" is not a colour 0-4");
    // The range is tested in 64 bits before narrowing, so 4294967297 is refused rather than cut
    // down to 1.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() >= kTypeCount) {
      Reject("sprIndice \"" + key + "\" is not a picture 0-4");
    }
    data->sprIndice[key[0] - '0'] = value.get<int>();
  }

  data->_version = CounterMember(json, "Version");
  const int state = IntMember(json, "GameState");
  // Tested before the cast, so that no number outside the span from NotInitialized to Ended
  // becomes a GameState. A state added to the enum beyond either end would be rejected here until
  // the bounds are moved.
  if (state < static_cast<int>(GameState::NotInitialized) || state > static_cast<int>(GameState::Ended)) {
    Reject("member \"GameState\" is " + std::to_string(state) + ", not a state 0-3");
  }
  data->_gameState = static_cast<GameState>(state);
  return data;
}

}  // namespace Tundrel
