/*
 * Turns a tap into a highlight or a pop. Execute picks the handler by the player's tap mode,
 * GetSelectingTiles finds the group under the tap, and DestroyTiles queues the commands that
 * change the board. The highlight lives in the match data as selectingTiles: a double tap compares
 * it with a freshly found group, and DestroyTiles reads it, so it must be set before that call.
 */
#include "rules/tap_rules.h"

#include <algorithm>
#include <array>
#include <memory>

#include "rules/board_rules.h"
#include "rules/check_requests.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules/rules_context.h"

namespace Tundrel {

namespace {

constexpr int kCellCount = MainGameData::kBoardWidth * MainGameData::kBoardHeight;

// Compares pointers, so another tile of the same colour does not count as a match.
bool Contains(const TileList& tiles, const TilePtr& tile) {
  return tile != nullptr && std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// Whether the highlighted group is still exactly the group on the board under the tap; a board
// changed since the highlight (a powerup, a loaded match) must not pop tiles that moved away.
bool SameGroup(const TileList& highlighted, const std::optional<TileList>& current) {
  if (!current || current->size() != highlighted.size()) return false;
  // Order is ignored, since a tap on another tile of the group lists it differently. With equal
  // sizes and no repeated tiles, this one-way test is enough.
  return std::all_of(current->begin(), current->end(), [&](const TilePtr& t) { return Contains(highlighted, t); });
}

}  // namespace

bool TapOnTileActionExecutor::Execute(TapOnTileAction& request) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  if (!GameUtils::IsValidIndex(request.pos.col, request.pos.row)) {
    data.selectingTiles.reset();
    hub.AddEvent(std::make_shared<TapOnTileEvent>(std::nullopt, false));
    hub.AddEvent(std::make_shared<UpdateScoreDescriptionEvent>(0));
    return false;
  }
  if (Profile().isSingleTap) {
    HandleSingleTap(request);
  } else {
    HandleDoubleTap(request);
  }
  return true;
}

void TapOnTileActionExecutor::HandleSingleTap(TapOnTileAction& request) {
  MainGameData& data = MatchData(DataSource());
  TilePtr mainTile = data.TileAt(request.pos);
  data.selectingTiles = GetSelectingTiles(request.pos.col, request.pos.row);
  // The assignment above has already cleared any old highlight, and no event is sent.
  if (!data.selectingTiles) return;
  DataSource().AddEvent(std::make_shared<TapOnTileEvent>(data.selectingTiles, false));
  DestroyTiles(data, std::move(mainTile));
}

void TapOnTileActionExecutor::HandleDoubleTap(TapOnTileAction& request) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  TilePtr tapped = data.TileAt(request.pos);
  std::optional<TileList> group = GetSelectingTiles(request.pos.col, request.pos.row);
  if (data.selectingTiles && Contains(*data.selectingTiles, tapped) && SameGroup(*data.selectingTiles, group)) {
    DestroyTiles(data, std::move(tapped));
    return;
  }
  // Any other tap replaces the highlight with the new group, or with none for a lone tile or an
  // empty cell, which makes total 0.
  data.selectingTiles = std::move(group);
  const int total = data.selectingTiles ? static_cast<int>(data.selectingTiles->size()) : 0;
  hub.AddEvent(std::make_shared<TapOnTileEvent>(data.selectingTiles, true));
  hub.AddEvent(std::make_shared<UpdateScoreDescriptionEvent>(total));
}

std::optional<TileList> TapOnTileActionExecutor::GetSelectingTiles(int c, int r) {
  const MainGameData& data = MatchData(DataSource());
  if (!GameUtils::IsValidIndex(c, r) || data.tiles[c][r] == nullptr) return std::nullopt;
  const int typeId = data.tiles[c][r]->typeId;

  // Breadth first: the result list doubles as the queue, so tiles come out in visiting order.
  std::array<bool, kCellCount> visited{};
  TileList result;
  result.reserve(kCellCount);
  const auto check = [&](int col, int row) {
    if (!GameUtils::IsValidIndex(col, row)) return;
    const TilePtr& tile = data.tiles[col][row];
    if (tile == nullptr) return;
    // Tiles of other colours are marked too, so each is judged once, from whichever neighbour
    // reaches it first.
    bool& seen = visited[static_cast<std::size_t>(col * MainGameData::kBoardHeight + row)];
    if (seen) return;
    seen = true;
    if (tile->typeId == typeId) result.push_back(tile);
  };
  check(c, r);
  for (std::size_t i = 0; i < result.size(); ++i) {
    // The walk goes by the tile's own pos, so a pos that lagged behind the board would lead it to
    // the wrong neighbours.
    const TilePos pos = result[i]->pos;
    check(pos.col - 1, pos.row);
    check(pos.col + 1, pos.row);
    check(pos.col, pos.row - 1);
    check(pos.col, pos.row + 1);
  }
  if (result.size() < 2) return std::nullopt;
  return result;
}

void TapOnTileActionExecutor::DestroyTiles(MainGameData& gameData, TilePtr mainTile) {
  GameCore::IDataSource& hub = DataSource();
  // value_or copies the list, so the reset below does not empty the one passed on. The order
  // matters: the group goes, the rest shift, and then the end check looks for pairs. Checked
  // before the shift, it could miss pairs the shift creates and end the stage too early.
  hub.Enqueue(std::make_shared<DestroyTilesCommand>(gameData.selectingTiles.value_or(TileList{}), std::move(mainTile)));
  hub.Enqueue(std::make_shared<CheckShiftTilesCommand>());
  hub.AddEvent(std::make_shared<UpdateScoreDescriptionEvent>(0));
  hub.Enqueue(std::make_shared<CheckEndStateAction>());
  gameData.selectingTiles.reset();
}

}  // namespace Tundrel
