#pragma once

#include <cstdint>
#include <vector>

#include "rules/tile.h"

namespace Tundrel {

// A board of colours of any size from 2 x 2 to 16 x 16, for the Classic mode's small, normal and
// large boards: cells in one flat array, column by column, row 0 at the bottom. It plays by the
// match rules: a group of two or more touching cells of one colour pops for 5 n², the cells above
// fall, emptied columns close to the left. Cells off the board read as empty; popping a cell that
// is not part of a group changes nothing and scores 0. A size outside the range is a programming
// error (std::invalid_argument naming it).
class ClassicBoard {
 public:
  static constexpr int kMinSide = 2;
  static constexpr int kMaxSide = 16;
  static constexpr std::int8_t kEmpty = -1;

  ClassicBoard(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  int ColourAt(int col, int row) const;
  void SetColour(int col, int row, int colour);
  int TileCount() const;
  bool HasGroup() const;
  bool IsEmpty() const { return TileCount() == 0; }
  // The cells of the group holding (col, row), that cell alone when it has no same-coloured
  // neighbour, nothing for an empty cell.
  std::vector<TilePos> GroupCells(int col, int row) const;
  // One group of two or more cells: the first of its cells in column order stands for it.
  struct Group {
    TilePos cell;
    int size = 0;
    int colour = 0;
  };
  // Every group on the board, in column order of the cells that stand for them.
  std::vector<Group> Groups() const;
  // Pops the group holding (col, row), lets the board settle and returns the points (0 when
  // nothing popped).
  int Pop(int col, int row);

  friend bool operator==(const ClassicBoard&, const ClassicBoard&) = default;

 private:
  bool Inside(int col, int row) const {
    return col >= 0 && col < _width && row >= 0 && row < _height;
  }
  std::size_t Index(int col, int row) const {
    return static_cast<std::size_t>(col * _height + row);
  }
  void Settle();

  int _width;
  int _height;
  std::vector<std::int8_t> _cells;
};

}  // namespace Tundrel
