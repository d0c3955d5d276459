#pragma once

#include <string>
#include <vector>

#include "rules/classic_board.h"

namespace Tundrel::Testing {

// A Classic board from text rows listed top to bottom (the last string is row 0): '0'-'4' a cat
// of that colour, '.' an empty cell; the board as wide as given and as tall as the rows.
inline ClassicBoard ClassicBoardFromRows(int width, const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  ClassicBoard board(width, height);
  for (int row = 0; row < height; ++row) {
    const std::string& text = rows[static_cast<std::size_t>(height - 1 - row)];
    for (int col = 0; col < width && col < static_cast<int>(text.size()); ++col) {
      const char cell = text[static_cast<std::size_t>(col)];
      if (cell != '.') board.SetColour(col, row, cell - '0');
    }
  }
  return board;
}

}  // namespace Tundrel::Testing
