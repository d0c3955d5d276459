#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/main_game_data.h"
#include "rules/tile.h"

namespace Tundrel {

// A group of two or more touching tiles of one colour, found on a SolverBoard: one of its cells
// stands for it (popping that cell pops the whole group).
struct SolverGroup {
  std::uint8_t cell = 0;
  std::uint8_t size = 0;
  std::int8_t colour = 0;
};

// At most one group per two tiles.
struct SolverGroupList {
  std::array<SolverGroup, MainGameData::kBoardWidth * MainGameData::kBoardHeight / 2> items;
  int count = 0;
};

// The board as the hint solver plays it: colours only, in one flat array, so a copy costs a
// hundred bytes and no allocation. It follows the match rules exactly: a group pops for 5 n²,
// the tiles above fall, empty columns close to the left. Cells outside the board read as empty;
// popping a cell that is not part of a group changes nothing and scores 0.
class SolverBoard {
 public:
  static constexpr int kWidth = MainGameData::kBoardWidth;
  static constexpr int kHeight = MainGameData::kBoardHeight;
  static constexpr int kCells = kWidth * kHeight;
  static constexpr std::int8_t kEmpty = -1;

  SolverBoard() { _cells.fill(kEmpty); }
  static SolverBoard FromData(const MainGameData& data);

  static int CellIndex(int col, int row) { return col * kHeight + row; }
  static TilePos CellPos(int cell) { return TilePos(cell / kHeight, cell % kHeight); }

  int ColourAt(int col, int row) const;
  int TileCount() const { return _tiles; }
  // Tiles of each colour 0-4.
  std::array<int, MainGameData::kTileTypeCount> ColourCounts() const;

  // Every group on the board, in cell order of the cell that stands for it.
  void FindGroups(SolverGroupList& groups) const;
  bool HasGroup() const;
  // The cells of the group that contains `cell` (only that cell when it stands alone).
  std::vector<TilePos> GroupCells(int cell) const;
  // Pops the group that contains `cell`, lets the board settle, and returns the points scored.
  int Pop(int cell);

 private:
  // Fills `members` with the group of `cell` (in flood order) and returns how many there are.
  int Flood(int cell, std::array<std::uint8_t, kCells>& members) const;
  void Settle();

  std::array<std::int8_t, kCells> _cells;
  int _tiles = 0;
};

}  // namespace Tundrel
