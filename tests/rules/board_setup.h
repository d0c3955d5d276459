#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rules/main_game_data.h"

// Boards written as text, for the rule tests and the rule benchmarks. Header-only so the
// benchmarks can use it without the test framework.
namespace Tundrel::Testing {

// Fills the board from text rows listed top to bottom (the last string is row 0): '0'-'4' a tile
// of that colour, '.' an empty cell; columns from the left; unlisted cells are empty. Ids count
// up column by column from 0.
inline void SetBoard(MainGameData& data, const std::vector<std::string>& rows) {
  for (auto& column : data.tiles) column.fill(nullptr);
  const int height = static_cast<int>(rows.size());
  int id = 0;
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < height; ++row) {
      const std::string& text = rows[static_cast<std::size_t>(height - 1 - row)];
      if (col >= static_cast<int>(text.size()) || text[static_cast<std::size_t>(col)] == '.')
        continue;
      auto tile = std::make_shared<Tile>(id++, text[static_cast<std::size_t>(col)] - '0');
      tile->pos = TilePos(col, row);
      data.tiles[col][row] = std::move(tile);
    }
  }
}

// Every cell holds a tile of one colour: the largest group the board can have.
inline void SetFullBoardOfOneColour(MainGameData& data, int typeId) {
  const std::string row(MainGameData::kBoardWidth, static_cast<char>('0' + typeId));
  SetBoard(data, std::vector<std::string>(MainGameData::kBoardHeight, row));
}

// The board as the same kind of text, ten rows of ten, top row first.
inline std::vector<std::string> BoardRows(const MainGameData& data) {
  std::vector<std::string> rows;
  for (int row = MainGameData::kBoardHeight - 1; row >= 0; --row) {
    std::string text;
    for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
      const TilePtr& tile = data.tiles[col][row];
      text += tile == nullptr ? '.' : static_cast<char>('0' + tile->typeId);
    }
    rows.push_back(text);
  }
  return rows;
}

}  // namespace Tundrel::Testing
