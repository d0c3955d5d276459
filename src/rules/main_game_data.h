#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/game_data.h"
#include "rules/game_state.h"
#include "rules/tile.h"

namespace Tundrel {

// The whole state of one match: the board, the stage, the score and the per-stage flags. The
// board is tiles[col][row], column 0 at the left, row 0 at the bottom, nullptr for an empty cell.
// Not copyable: a copy would share its tile objects with the original.
class MainGameData final : public GameCore::IGameData {
 public:
  static constexpr int kBoardWidth = 10;
  static constexpr int kBoardHeight = 10;
  // Colours 0-4, each drawn with one of as many picture variants.
  static constexpr int kTileTypeCount = 5;
  // The largest stage, score, turn or version a stored match may hold: far beyond any real play,
  // and far enough below the top of int that no turn can overflow from it.
  static constexpr int kMaxCounter = 1'000'000'000;
  using Board = std::array<std::array<TilePtr, kBoardHeight>, kBoardWidth>;

  int stage = 0;
  int score = 0;
  int lastScore = 0;
  bool isStageClear = false;
  bool isShowRandomGift = false;
  // A random gift was offered and is neither paid nor flown away yet: a match continued after the
  // game was closed offers it again. Stored only while true, so other matches' files are as before.
  bool isRandomGiftOnOffer = false;
  int turn = 0;
  Board tiles;
  // Colour (0-4) to picture variant (0-4), fixed for the whole match.
  std::map<int, int> sprIndice;
  // The group highlighted by a first tap in double-tap mode.
  std::optional<TileList> selectingTiles;

  MainGameData() = default;
  MainGameData(const MainGameData&) = delete;
  MainGameData& operator=(const MainGameData&) = delete;

  // The tile in a cell, or nullptr when the cell is empty or off the board.
  TilePtr TileAt(int col, int row) const;
  TilePtr TileAt(TilePos pos) const { return TileAt(pos.col, pos.row); }

  int Version() const override { return _version; }
  void SetVersion(int version) override { _version = version; }
  GameState GetGameState() const override { return _gameState; }
  void SetGameState(GameState state) override { _gameState = state; }
  // Nothing records requests in this game, so a match keeps no history.
  GameCore::RequestHistory* EventHistories() override { return nullptr; }

  // The match as the match file holds it: members in a fixed order, null for an empty cell.
  nlohmann::ordered_json ToJson() const;
  // The same match as ToJson().dump() writes it, byte for byte, but written straight to text:
  // the match is saved after every turn, and building the JSON tree first costs several times
  // as much as the text itself.
  std::string ToCompactJsonText() const;
  // A match read back from the match file's JSON. Throws std::runtime_error naming the member
  // when the JSON does not describe a possible match (a member missing, except the optional
  // isRandomGiftOnOffer, or of the wrong kind, a
  // board that is not 10 x 10, a tile id twice or outside 0-99, a colour outside 0-4, a tile whose
  // pos disagrees with its cell, a tile above an empty cell, a column right of an empty one, an
  // unknown state, a stage, score, last score, turn or version outside 0-kMaxCounter, a picture
  // map outside 0-4).
  static std::shared_ptr<MainGameData> FromJson(const nlohmann::json& json);

 private:
  int _version = 0;
  GameState _gameState = GameState::NotInitialized;
};

}  // namespace Tundrel
