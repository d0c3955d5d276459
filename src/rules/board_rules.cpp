/*
 * Changes the board and score when a group pops. Destroying tiles empties their cells and enqueues
 * the score update and the stage-clear check; a separate command then lets tiles fall and closes
 * empty columns. Each executor changes the shared match data directly and adds events that
 * describe the change to the presentation.
 */
#include "rules/board_rules.h"

#include <memory>

#include "engine/base/saturating.h"
#include "rules/check_requests.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules/main_game_data.h"
#include "rules/rules_context.h"

namespace Tundrel {

namespace {

// Moves a tile to another cell, keeping its pos in step with the board.
void MoveTile(MainGameData& data, int fromCol, int fromRow, int toCol, int toRow, TileList& moved) {
  // Moving the pointer out leaves the source cell null, which later steps read as empty. The
  // source must hold a tile, and whatever the target holds is replaced.
  TilePtr tile = std::move(data.tiles[fromCol][fromRow]);
  tile->pos = TilePos(toCol, toRow);
  moved.push_back(tile);
  data.tiles[toCol][toRow] = std::move(tile);
}

}  // namespace

bool DestroyTilesCommandExecutor::Execute(DestroyTilesCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  for (const TilePtr& tile : command.tiles) {
    if (!GameUtils::IsValidIndex(tile->pos.col, tile->pos.row)) continue;
    TilePtr& cell = data.tiles[tile->pos.col][tile->pos.row];
    // A cell that now holds another tile keeps it: only the group's own tiles leave.
    if (cell == tile) cell = nullptr;
  }
  const int count = static_cast<int>(command.tiles.size());
  // The score depends on the size of the group: 4 tiles give 5 * 4 * 4 = 80.
  hub.Enqueue(std::make_shared<UpdateScoreCommand>(GameUtils::CalculateScore(count)));
  auto destroyed = std::make_shared<DestroyTilesEvent>();
  destroyed->tiles = command.tiles;
  destroyed->mainTile = command.mainTile;
  hub.AddEvent(std::move(destroyed));
  // Enqueued after the score update because the check depends on the new score.
  hub.Enqueue(std::make_shared<CheckStageClearAction>());
  return true;
}

bool CheckShiftTilesCommandExecutor::Execute(CheckShiftTilesCommand&) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);

  TileList fallen;
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    // Counts the empty cells below the current row. With tiles in rows 0, 2 and 3, gap is 1 from
    // row 1 on, so row 2 drops to 1 and row 3 to 2. Going upwards means that each target is
    // already empty.
    int gap = 0;
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      if (data.tiles[col][row] == nullptr) {
        ++gap;
      } else if (gap > 0) {
        MoveTile(data, col, row, col, row - gap, fallen);
      }
    }
  }
  if (!fallen.empty()) {
    auto fall = std::make_shared<MoveTilesEvent>();
    fall->tiles = std::move(fallen);
    fall->easeBack = true;
    hub.AddEvent(std::move(fall));
  }

  TileList shifted;
  // Now counts empty columns to the left: if columns 3 and 4 are empty, column 5 moves to 3.
  int gap = 0;
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    // After the fall an empty bottom cell means an empty column.
    if (data.tiles[col][0] == nullptr) {
      ++gap;
    } else if (gap > 0) {
      // The first empty cell ends the column, since the fall has left no holes.
      for (int row = 0; row < MainGameData::kBoardHeight && data.tiles[col][row] != nullptr; ++row) {
        MoveTile(data, col, row, col - gap, row, shifted);
      }
    }
  }
  if (!shifted.empty()) {
    auto close = std::make_shared<MoveTilesEvent>();
    close->tiles = std::move(shifted);
    close->easeBack = false;
    hub.AddEvent(std::move(close));
  }
  return true;
}

bool UpdateScoreCommandExecutor::Execute(UpdateScoreCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  const int old = data.score;
  // Stops at the limit of int instead of overflowing.
  data.score = Engine::SaturatingAdd(old, command.score);
  hub.AddEvent(std::make_shared<UpdateScoreEvent>(old, data.score, true));
  return true;
}

}  // namespace Tundrel
