#pragma once

#include <cstdint>
#include <vector>

#include "rules/classic_board.h"
#include "rules/tile.h"

namespace Tundrel {

// A new Classic board and, when it was built to be cleared, the pops that clear it: popping the
// group at each cell in turn, from the first, empties the board.
struct GeneratedBoard {
  ClassicBoard board;
  // Empty unless clearable.
  std::vector<TilePos> solution;
  bool clearable = false;
};

// Makes full Classic boards of 2 to 5 colours. A clearable board is built backwards from the
// empty board: each step puts back a group that the pop before it removed (new columns, or runs
// pushed into standing columns so that the tiles above rise), of a colour that touches no other
// cell of its colour, so popping it returns exactly the board before. A build that paints itself
// into a corner (room left that no group can fill) takes back its last few groups and goes on, or
// starts again; after kMaxBuilds the board comes back random and marked not clearable, never
// falsely marked. The same seed gives the same board. A size ClassicBoard refuses or a colour count
// outside 2-5 is a programming error (std::invalid_argument).
class ClassicBoardGenerator {
 public:
  static constexpr int kMinColours = 2;
  static constexpr int kMaxColours = 5;
  static constexpr int kMaxBuilds = 400;

  ClassicBoardGenerator(int width, int height, int colours);

  GeneratedBoard Clearable(std::uint64_t seed) const;
  // Every cell of a colour drawn at random: nothing promises that it can be cleared.
  GeneratedBoard Random(std::uint64_t seed) const;

 private:
  int _width;
  int _height;
  int _colours;
};

}  // namespace Tundrel
