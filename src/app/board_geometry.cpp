/*
 * Turns the camera's visible rectangle into a tile size and a start corner, then maps cells to
 * world points and touch points back to cells. Calculate has to run before BoardPos, BoardPosIndex
 * or Size, because they work from the values it stores; running it again refits the board to a new
 * view.
 */
#include "app/board_geometry.h"

#include <cmath>

#include "core/screen/camera_auto_size.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

constexpr float kReferenceRatio = 0.5625f;
constexpr float kWideMargin = 2.0f;

// Truncates towards zero, with everything left of or below the board (and not-a-number) at -1 and
// far-off points capped, so the conversion to int is always defined.
int CellIndex(float q) {
  // The negated test also catches not-a-number, which a plain q < 0 would let through to the cast.
  if (!(q >= 0.0f)) return -1;
  return q >= 1000.0f ? 1000 : static_cast<int>(q);
}

}  // namespace

void BoardGeometry::Calculate(const GameCore::CameraAutoSize& view) {
  const float margin = view.Ratio() > kReferenceRatio ? kWideMargin : 0.0f;
  const float columns = static_cast<float>(MainGameData::kBoardWidth);
  // The width left after paddings, gaps and margins is shared by the columns: a narrow view 10.8
  // units wide gives (10.8 - 0.6 - 0.72) / 10 = 0.948 per tile, a scale of about 0.74.
  _tileScale = ((view.Width() - 2.0f * tilePaddingEdge - (columns - 1.0f) * tilePaddingEachOther -
                 2.0f * margin) /
                columns) /
               originalTileSize.x;
  _tileSize = {originalTileSize.x * _tileScale, originalTileSize.y * _tileScale};
  _tileStartPos = Engine::Vector3(view.Left() + tilePaddingEdge + margin, view.Bottom() + tileOffsetY, 0.0f);
}

Engine::Vector3 BoardGeometry::BoardPos(int c, int r, float z) const {
  return Engine::Vector3(
      _tileStartPos.x + (_tileSize.x + tilePaddingEachOther) * static_cast<float>(c) + _tileSize.x / 2,
      _tileStartPos.y + (_tileSize.y + tilePaddingEachOther) * static_cast<float>(r) + _tileSize.y / 2,
      _tileStartPos.z + z);
}

// Each step spans a tile and the gap after it, so a touch in a gap counts for the cell to its left
// or below.
TilePos BoardGeometry::BoardPosIndex(Engine::Vector2 touchPos) const {
  const float qc = (touchPos.x - _tileStartPos.x) / (_tileSize.x + tilePaddingEachOther);
  const float qr = (touchPos.y - _tileStartPos.y) / (_tileSize.y + tilePaddingEachOther);
  return TilePos(CellIndex(qc), CellIndex(qr));
}

Engine::Vector2 BoardGeometry::Size() const {
  const float columns = static_cast<float>(MainGameData::kBoardWidth);
  const float rows = static_cast<float>(MainGameData::kBoardHeight);
  return {columns * _tileSize.x + (columns - 1.0f) * tilePaddingEachOther,
          rows * _tileSize.y + (rows - 1.0f) * tilePaddingEachOther};
}

}  // namespace Tundrel
