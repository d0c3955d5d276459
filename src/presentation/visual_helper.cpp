/*
 * Derives the board's geometry from the camera view and converts between cells and world points.
 * Calculate has to run first, and again after the view changes, because it fills the tile size,
 * scale and start corner that BoardPos, BoardPosIndex and BoardSize read. Width alone sets the
 * scale; the view's height plays no part.
 */
#include "presentation/visual_helper.h"

#include <algorithm>

#include <stdexcept>

#include "core/screen/camera_auto_size.h"
#include "engine/scene/sprite_renderer.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

constexpr float kReferenceRatio = 0.5625f;
constexpr float kTabletRatio = 0.75f;
constexpr float kWideMargin = 2.0f;
constexpr float kColumns = static_cast<float>(MainGameData::kBoardWidth);
constexpr float kBoardRows = static_cast<float>(MainGameData::kBoardHeight);
// How far the card under the board reaches beyond its outer tiles.
constexpr float kCardMargin = 0.2f;

// Truncates towards zero, with everything left of or below the board (and not-a-number) at -1 and
// far-off points capped, so the conversion to int is always defined.
int CellIndex(float q) {
  // Tested before the cast because truncation would turn -0.5 into 0 and give a touch just left of
  // the board to column 0. The negated form also catches not-a-number, which fails every
  // comparison.
  if (!(q >= 0.0f)) return -1;
  return q >= 1000.0f ? 1000 : static_cast<int>(q);
}

}  // namespace

VisualHelper::VisualHelper(Engine::Handle<GameCore::CameraAutoSize> fitter, const VisualHelperConfig& config)
    : cameraAutoSize(std::move(fitter)),
      originalTileSize(config.originalTileSize),
      tilePaddingEdge(config.tilePaddingEdge),
      tilePaddingEachOther(config.tilePaddingEachOther),
      tileOffsetY(config.tileOffsetY),
      sideMargin(config.sideMargin) {}

float VisualHelper::WideViewMargin(float ratio) {
  // A not-a-number ratio also ends here with no margin.
  if (!(ratio > kReferenceRatio)) return 0.0f;
  return kWideMargin * std::min(1.0f, (ratio - kReferenceRatio) / (kTabletRatio - kReferenceRatio));
}

void VisualHelper::Calculate() {
  const GameCore::CameraAutoSize* view = cameraAutoSize.Get();
  if (view == nullptr) {
    throw std::logic_error("VisualHelper needs the camera fitter of its scene; wire cameraAutoSize first");
  }
  // The larger margin wins; the two are not added.
  const float margin = std::max(WideViewMargin(view->Ratio()), sideMargin);
  // With the default paddings, no margin and a view 10.8 wide: 10.8 - 0.6 - 0.72 leaves 9.48, so
  // 0.948 per column, and divided by 1.28 a scale of about 0.74.
  _tileScale = ((view->Width() - 2.0f * tilePaddingEdge - (kColumns - 1.0f) * tilePaddingEachOther -
                 2.0f * margin) /
                kColumns) /
               originalTileSize.x;
  _tileScaleV3 = Engine::Vector3::Uniform(_tileScale);
  _tileSize = {originalTileSize.x * _tileScale, originalTileSize.y * _tileScale};
  _tileStartPos = Engine::Vector3(view->Left() + tilePaddingEdge + margin, view->Bottom() + tileOffsetY, 0.0f);
  _fittedRevision = view->Revision();
  if (Engine::SpriteRenderer* card = boardCard.Get()) {
    const Engine::Vector2 size = BoardSize();
    // Placed at the board's middle, so the extra size below spreads evenly to both sides.
    card->Owner().SetPosition(_tileStartPos + Engine::Vector3(size.x / 2, size.y / 2, 0.0f));
    card->SetSize(size + Engine::Vector2{2 * kCardMargin, 2 * kCardMargin});
  }
}

// Gives the centre of the cell, hence the added half tile; z is an offset from the board's own
// depth.
Engine::Vector3 VisualHelper::BoardPos(int c, int r, float z) const {
  return Engine::Vector3(
      _tileStartPos.x + (_tileSize.x + tilePaddingEachOther) * static_cast<float>(c) + _tileSize.x / 2,
      _tileStartPos.y + (_tileSize.y + tilePaddingEachOther) * static_cast<float>(r) + _tileSize.y / 2,
      _tileStartPos.z + z);
}

// Divides by tile plus gap, so a touch in a gap counts for the cell to its left or below it. With
// tiles of 0.948 and gaps of 0.08, an offset of 1.0 gives 0.97, column 0.
TilePos VisualHelper::BoardPosIndex(Engine::Vector2 touchPos) const {
  const float qc = (touchPos.x - _tileStartPos.x) / (_tileSize.x + tilePaddingEachOther);
  const float qr = (touchPos.y - _tileStartPos.y) / (_tileSize.y + tilePaddingEachOther);
  return TilePos(CellIndex(qc), CellIndex(qr));
}

Engine::Vector2 VisualHelper::BoardSize() const {
  return {kColumns * _tileSize.x + (kColumns - 1.0f) * tilePaddingEachOther,
          kBoardRows * _tileSize.y + (kBoardRows - 1.0f) * tilePaddingEachOther};
}

}  // namespace Tundrel
