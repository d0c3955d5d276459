#include "game_screen/classic_layout.h"

#include <algorithm>
#include <cmath>

#include "presentation/visual_helper.h"

namespace Tundrel {

namespace {

constexpr float kStatusRowHeight = 124.0f;
constexpr float kScorePanelHeight = 230.0f;
constexpr float kStatusGap = 14.0f;
constexpr float kPanelGap = 30.0f;
// Room around the tiles for the card the board is drawn on, and at the screen's edges.
constexpr float kBoardFrame = 22.0f;
constexpr float kMinEdge = 20.0f;
constexpr float kSidePadding = 30.0f;
// The panels never get narrower than this, however narrow a board of few columns is.
constexpr float kMinPanelWidth = 900.0f;
constexpr float kGap = 0.08f;

// Truncates towards negative infinity with far-off points capped, so the conversion is defined.
int ClassicCellIndex(float q) {
  if (!(q >= -1.0f)) return -1;
  return q >= 1000.0f ? 1000 : static_cast<int>(std::floor(q));
}

}  // namespace

ClassicLayout ClassicLayout::For(float viewWidth, float viewHeight, int columns, int rows, float tileAspect) {
  ClassicLayout layout;
  layout.columns = columns;
  layout.rows = rows;
  layout.gap = kGap;
  layout.canvas = {viewWidth * kUnitsPerWorld, viewHeight * kUnitsPerWorld};
  const float cols = static_cast<float>(columns);
  const float rowCount = static_cast<float>(rows);
  const float side = kSidePadding + VisualHelper::WideViewMargin(viewWidth / viewHeight) * kUnitsPerWorld;

  const float fixed = 2.0f * kMinEdge + kStatusRowHeight + kStatusGap + kScorePanelHeight + kPanelGap + 2.0f * kBoardFrame;
  const float roomX = std::max(1.0f, layout.canvas.x - 2.0f * side) / kUnitsPerWorld;
  const float roomY = std::max(1.0f, layout.canvas.y - fixed) / kUnitsPerWorld;
  const float byWidth = (roomX - (cols - 1.0f) * kGap) / cols;
  const float byHeight = ((roomY - (rowCount - 1.0f) * kGap) / rowCount) / tileAspect;
  const float tileWidth = std::max(0.05f, std::min(byWidth, byHeight));
  layout.tile = {tileWidth, tileWidth * tileAspect};

  const float boardWidth = (cols * layout.tile.x + (cols - 1.0f) * kGap) * kUnitsPerWorld;
  const float boardHeight = (rowCount * layout.tile.y + (rowCount - 1.0f) * kGap) * kUnitsPerWorld;
  const float boardLeft = (layout.canvas.x - boardWidth) / 2.0f;
  // Three equal shares of the spare height: under the board, between board and panel, at the top.
  const float share = std::max(0.0f, layout.canvas.y - fixed - boardHeight) / 3.0f;

  float y = kMinEdge + share + kBoardFrame;
  layout.board = {boardLeft, y, boardWidth, boardHeight};
  y += boardHeight + kBoardFrame + kPanelGap + share;
  const float panelWidth = std::min(layout.canvas.x - 2.0f * side, std::max(boardWidth, kMinPanelWidth));
  const float panelLeft = (layout.canvas.x - panelWidth) / 2.0f;
  layout.scorePanel = {panelLeft, y, panelWidth, kScorePanelHeight};
  y += kScorePanelHeight + kStatusGap;
  layout.statusRow = {panelLeft, y, panelWidth, kStatusRowHeight};

  layout.origin = {layout.board.x / kUnitsPerWorld - viewWidth / 2.0f, layout.board.y / kUnitsPerWorld - viewHeight / 2.0f};
  return layout;
}

Engine::Vector2 ClassicLayout::CellCentre(int col, int row) const {
  return {origin.x + (tile.x + gap) * static_cast<float>(col) + tile.x / 2.0f,
          origin.y + (tile.y + gap) * static_cast<float>(row) + tile.y / 2.0f};
}

TilePos ClassicLayout::CellAt(Engine::Vector2 world) const {
  // A touch in the gap between two cells counts for the nearer one: cells are measured from the
  // middle of the gap before them.
  const float qc = (world.x - origin.x + gap / 2.0f) / (tile.x + gap);
  const float qr = (world.y - origin.y + gap / 2.0f) / (tile.y + gap);
  return TilePos(ClassicCellIndex(qc), ClassicCellIndex(qr));
}

}  // namespace Tundrel
