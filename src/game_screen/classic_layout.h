#pragma once

#include "engine/base/vector2.h"
#include "game_screen/hud_layout.h"
#include "rules/tile.h"

namespace Tundrel {

// Where the Classic screen's parts sit for one screen shape and board size: from the top down the
// status row (menu and hint buttons), the score panel (score, best, cats left or the goal) and the
// board, whose cells are as large as both the width and the height left over allow, centred
// across and sharing the spare height evenly above and below it. Views wider than 9:16 keep the
// stage board's wider side margins (VisualHelper::WideViewMargin). Rectangles are in canvas units
// from the lower left (100 to a world unit, as the stage game's display); cells in world units,
// the view centred on the origin. A point off the board gives a cell outside 0..columns-1 or
// 0..rows-1.
struct ClassicLayout {
  static constexpr float kUnitsPerWorld = HudLayout::kUnitsPerWorld;

  int columns = 0;
  int rows = 0;
  Engine::Vector2 canvas;
  HudRect statusRow;
  HudRect scorePanel;
  HudRect board;
  // The world size of one cell's picture and the gap between neighbours.
  Engine::Vector2 tile;
  float gap = 0.0f;
  // The world point of the lower-left corner of cell (0, 0).
  Engine::Vector2 origin;

  // The layout for a view of this size in world units, a board of `columns` x `rows` cells and
  // tile pictures `tileAspect` times as tall as they are wide.
  static ClassicLayout For(float viewWidth, float viewHeight, int columns, int rows, float tileAspect = 1.0f);

  Engine::Vector2 CellCentre(int col, int row) const;
  TilePos CellAt(Engine::Vector2 world) const;
};

}  // namespace Tundrel
