/*
 * Plays the match on a bare grid of colours, so pops can be tried without touching the real tiles.
 * A board is filled once from the match data; FindGroups and HasGroup then read it, and Pop
 * removes a group, settles the columns and returns the score. Flood is the shared core that finds
 * the cells of one group. _tiles is kept in step with the occupied cells, so counting needs no
 * scan.
 */
#include "rules/solver_board.h"

#include "rules/game_utils.h"

namespace Tundrel {

SolverBoard SolverBoard::FromData(const MainGameData& data) {
  SolverBoard board;
  for (int col = 0; col < kWidth; ++col) {
    for (int row = 0; row < kHeight; ++row) {
      if (const TilePtr& tile = data.tiles[col][row]) {
        board._cells[static_cast<std::size_t>(CellIndex(col, row))] = static_cast<std::int8_t>(tile->typeId);
        ++board._tiles;
      }
    }
  }
  return board;
}

int SolverBoard::ColourAt(int col, int row) const {
  if (!GameUtils::IsValidIndex(col, row)) return kEmpty;
  return _cells[static_cast<std::size_t>(CellIndex(col, row))];
}

std::array<int, MainGameData::kTileTypeCount> SolverBoard::ColourCounts() const {
  std::array<int, MainGameData::kTileTypeCount> counts{};
  for (const std::int8_t colour : _cells) {
    // The lower bound skips kEmpty (-1), which would otherwise index before the array.
    if (colour >= 0 && colour < MainGameData::kTileTypeCount) ++counts[static_cast<std::size_t>(colour)];
  }
  return counts;
}

// Breadth first, with members as both result and queue: next reads while count appends. A cell is
// marked seen when it is appended, so it enters once and count cannot pass kCells.
int SolverBoard::Flood(int cell, std::array<std::uint8_t, kCells>& members) const {
  const std::int8_t colour = _cells[static_cast<std::size_t>(cell)];
  if (colour == kEmpty) return 0;
  std::array<bool, kCells> seen{};
  int count = 0;
  members[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(cell);
  seen[static_cast<std::size_t>(cell)] = true;
  for (int next = 0; next < count; ++next) {
    const int at = members[static_cast<std::size_t>(next)];
    const int col = at / kHeight;
    const int row = at % kHeight;
    const int neighbours[4][2] = {{col - 1, row}, {col + 1, row}, {col, row - 1}, {col, row + 1}};
    for (const auto& [c, r] : neighbours) {
      // ColourAt answers kEmpty off the board, so this must come before CellIndex: with ten rows,
      // the cell below column 1, row 0 would get index 9, the top of column 0.
      if (ColourAt(c, r) != colour) continue;
      const auto index = static_cast<std::size_t>(CellIndex(c, r));
      if (seen[index]) continue;
      seen[index] = true;
      members[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(index);
    }
  }
  return count;
}

void SolverBoard::FindGroups(SolverGroupList& groups) const {
  groups.count = 0;
  std::array<bool, kCells> seen{};
  std::array<std::uint8_t, kCells> members{};
  for (int cell = 0; cell < kCells; ++cell) {
    if (seen[static_cast<std::size_t>(cell)] || _cells[static_cast<std::size_t>(cell)] == kEmpty) continue;
    const int size = Flood(cell, members);
    // Lone tiles are marked too. Marking whole groups makes the lowest-numbered cell stand for its
    // group and keeps a group from being listed twice.
    for (int k = 0; k < size; ++k) seen[members[static_cast<std::size_t>(k)]] = true;
    if (size < 2) continue;
    groups.items[static_cast<std::size_t>(groups.count++)] = {static_cast<std::uint8_t>(cell),
                                                               static_cast<std::uint8_t>(size),
                                                               _cells[static_cast<std::size_t>(cell)]};
  }
}

bool SolverBoard::HasGroup() const {
  for (int col = 0; col < kWidth; ++col) {
    for (int row = 0; row < kHeight; ++row) {
      const int colour = ColourAt(col, row);
      if (colour == kEmpty) continue;
      // Looking right and up is enough: a pair to the left or below was already seen from its
      // other tile.
      if (ColourAt(col + 1, row) == colour || ColourAt(col, row + 1) == colour) return true;
    }
  }
  return false;
}

std::vector<TilePos> SolverBoard::GroupCells(int cell) const {
  std::vector<TilePos> cells;
  if (cell < 0 || cell >= kCells) return cells;
  std::array<std::uint8_t, kCells> members{};
  const int size = Flood(cell, members);
  for (int k = 0; k < size; ++k) cells.push_back(CellPos(members[static_cast<std::size_t>(k)]));
  return cells;
}

int SolverBoard::Pop(int cell) {
  if (cell < 0 || cell >= kCells) return 0;
  std::array<std::uint8_t, kCells> members{};
  const int size = Flood(cell, members);
  if (size < 2) return 0;
  for (int k = 0; k < size; ++k) _cells[members[static_cast<std::size_t>(k)]] = kEmpty;
  _tiles -= size;
  Settle();
  return GameUtils::CalculateScore(size);
}

// Packs the tiles in place. kept never runs ahead of col, so a column is overwritten only after it
// has been read. With column 1 empty and only columns 0 and 2 filled, column 2 moves to 1, kept
// ends at 2 and everything from column 2 on is cleared.
void SolverBoard::Settle() {
  int kept = 0;
  for (int col = 0; col < kWidth; ++col) {
    std::array<std::int8_t, kHeight> column;
    column.fill(kEmpty);
    int height = 0;
    for (int row = 0; row < kHeight; ++row) {
      const std::int8_t colour = _cells[static_cast<std::size_t>(CellIndex(col, row))];
      if (colour != kEmpty) column[static_cast<std::size_t>(height++)] = colour;
    }
    // An emptied column closes: the next column with tiles takes its place.
    if (height == 0) continue;
    for (int row = 0; row < kHeight; ++row) {
      _cells[static_cast<std::size_t>(CellIndex(kept, row))] = column[static_cast<std::size_t>(row)];
    }
    ++kept;
  }
  for (int cell = CellIndex(kept, 0); cell < kCells; ++cell) _cells[static_cast<std::size_t>(cell)] = kEmpty;
}

}  // namespace Tundrel
