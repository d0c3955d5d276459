#pragma once

#include <optional>

#include "core/request.h"
#include "core/request_handler.h"
#include "rules/main_game_data.h"
#include "rules/tile.h"

namespace Tundrel {

// A touch on a board cell; the cell may lie off the board (a tap that only clears the highlight).
class TapOnTileAction : public GameCore::Action {
 public:
  TilePos pos;

  TapOnTileAction() = default;
  explicit TapOnTileAction(TilePos pos) : pos(pos) {}
};

// Finds the same-coloured group under a tap and pops it: at once in single-tap mode, or on a
// second tap into the highlighted group in double-tap mode. A tap off the board is refused
// (and clears the highlight); a tap on a lone tile or an empty cell pops nothing.
class TapOnTileActionExecutor : public GameCore::ActionExecutor<TapOnTileAction> {
 public:
  void HandleSingleTap(TapOnTileAction& request);
  void HandleDoubleTap(TapOnTileAction& request);
  // The group of same-coloured tiles joined by edges that holds cell (c, r), the tapped tile
  // first and then layer by layer outwards; none for an empty cell or a lone tile.
  std::optional<TileList> GetSelectingTiles(int c, int r);
  // Enqueues the pop of gameData.selectingTiles and clears the highlight.
  void DestroyTiles(MainGameData& gameData, TilePtr mainTile);

 protected:
  bool Execute(TapOnTileAction& request) override;
};

}  // namespace Tundrel
