/*
 * Keeps a grid of colours and plays the group rules on it: finding touching cells of one colour,
 * removing them and closing the gaps. GroupCells does the search, and both Groups and Pop rely on
 * it. Pop ends with Settle, so the next query sees a board without gaps; SetColour does not
 * settle, so code that fills cells by hand can leave some.
 */
#include "rules/classic_board.h"

#include <stdexcept>
#include <string>

#include "rules/game_utils.h"

namespace Tundrel {

ClassicBoard::ClassicBoard(int width, int height) : _width(width), _height(height) {
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide) {
    throw std::invalid_argument("ClassicBoard: a board is 2 to 16 cells each way, not " +
                                std::to_string(width) + " x " + std::to_string(height));
  }
  // The size check above has to come first: it keeps the product between 4 and 256, so it cannot
  // overflow or turn negative before the cast.
  _cells.assign(static_cast<std::size_t>(width * height), kEmpty);
}

int ClassicBoard::ColourAt(int col, int row) const {
  return Inside(col, row) ? _cells[Index(col, row)] : kEmpty;
}

void ClassicBoard::SetColour(int col, int row, int colour) {
  if (Inside(col, row)) _cells[Index(col, row)] = static_cast<std::int8_t>(colour);
}

int ClassicBoard::TileCount() const {
  int count = 0;
  for (const std::int8_t colour : _cells) count += colour != kEmpty ? 1 : 0;
  return count;
}

bool ClassicBoard::HasGroup() const {
  for (int col = 0; col < _width; ++col) {
    for (int row = 0; row < _height; ++row) {
      const int colour = ColourAt(col, row);
      if (colour == kEmpty) continue;
      // Looking right and up is enough, since every touching pair is met from its left or its
      // lower cell. Past the edge ColourAt gives kEmpty, which cannot equal a tile's colour.
      if (ColourAt(col + 1, row) == colour || ColourAt(col, row + 1) == colour) return true;
    }
  }
  return false;
}

std::vector<TilePos> ClassicBoard::GroupCells(int col, int row) const {
  std::vector<TilePos> cells;
  const int colour = ColourAt(col, row);
  if (colour == kEmpty) return cells;
  std::vector<bool> seen(_cells.size(), false);
  cells.emplace_back(col, row);
  seen[Index(col, row)] = true;
  // The result doubles as the queue of a breadth-first search. It grows inside the loop, so the
  // loop goes by index and copies the cell, as push_back may move the elements.
  for (std::size_t next = 0; next < cells.size(); ++next) {
    const TilePos at = cells[next];
    const TilePos neighbours[4] = {
        {at.col - 1, at.row}, {at.col + 1, at.row}, {at.col, at.row - 1}, {at.col, at.row + 1}};
    for (const TilePos& n : neighbours) {
      // The colour is compared first because Index is only valid on the board; a cell outside
      // reads as kEmpty and stops the test there.
      if (ColourAt(n.col, n.row) != colour || seen[Index(n.col, n.row)]) continue;
      seen[Index(n.col, n.row)] = true;
      cells.push_back(n);
    }
  }
  return cells;
}

std::vector<ClassicBoard::Group> ClassicBoard::Groups() const {
  std::vector<Group> groups;
  std::vector<bool> seen(_cells.size(), false);
  for (int col = 0; col < _width; ++col) {
    for (int row = 0; row < _height; ++row) {
      if (seen[Index(col, row)] || ColourAt(col, row) == kEmpty) continue;
      const std::vector<TilePos> cells = GroupCells(col, row);
      for (const TilePos& cell : cells) seen[Index(cell.col, cell.row)] = true;
      if (cells.size() >= 2)
        groups.push_back({{col, row}, static_cast<int>(cells.size()), ColourAt(col, row)});
    }
  }
  return groups;
}

int ClassicBoard::Pop(int col, int row) {
  const std::vector<TilePos> cells = GroupCells(col, row);
  if (cells.size() < 2) return 0;
  for (const TilePos& cell : cells) _cells[Index(cell.col, cell.row)] = kEmpty;
  Settle();
  return GameUtils::CalculateScore(static_cast<int>(cells.size()));
}

void ClassicBoard::Settle() {
  std::vector<std::int8_t> settled(_cells.size(), kEmpty);
  int kept = 0;
  for (int col = 0; col < _width; ++col) {
    int height = 0;
    for (int row = 0; row < _height; ++row) {
      const std::int8_t colour = _cells[Index(col, row)];
      // With rows empty, 2, empty, 3 from the bottom, 2 lands on row 0 and 3 on row 1. If the
      // column to the left was empty, kept has not moved on, so both land in that column.
      if (colour != kEmpty) settled[Index(kept, height++)] = colour;
    }
    // An emptied column closes: the next column with tiles takes its place.
    if (height > 0) ++kept;
  }
  _cells.swap(settled);
}

}  // namespace Tundrel
