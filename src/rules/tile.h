#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace Tundrel {

// A board cell: column from the left, row from the bottom.
struct TilePos {
  int col = 0;
  int row = 0;

  TilePos() = default;
  TilePos(int c, int r) : col(c), row(r) {}

  friend bool operator==(const TilePos&, const TilePos&) = default;
};

// One cat on the board, shared by its cell, the selection, the events and its view. Every rule
// that moves a tile writes the new cell into pos in the same step.
struct Tile {
  int id = 0;
  int typeId = 0;
  TilePos pos;

  Tile(int id, int typeId) : id(id), typeId(typeId) {}
};

using TilePtr = std::shared_ptr<Tile>;
using TileList = std::vector<TilePtr>;

}  // namespace Tundrel
