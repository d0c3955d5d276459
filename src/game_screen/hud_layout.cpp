#include "game_screen/hud_layout.h"

#include <algorithm>

#include "presentation/visual_helper.h"

namespace Tundrel {

namespace {

// Heights in canvas units of the parts that do not follow the view.
constexpr float kStatusRowHeight = 124.0f;
constexpr float kScorePanelHeight = 290.0f;
constexpr float kStatusGap = 14.0f;
constexpr float kHintHeight = 84.0f;
constexpr float kHintGap = 8.0f;
constexpr float kPowerupBarHeight = 250.0f;
// Room around the tiles for the card the board is drawn on.
constexpr float kBoardFrame = 22.0f;
// The least room at the screen's edges, for rounded corners and system bars.
constexpr float kMinEdge = 20.0f;

}  // namespace

HudLayout HudLayout::For(float viewWidth, float viewHeight, float tileAspect) {
  HudLayout layout;
  layout.canvas = {viewWidth * kUnitsPerWorld, viewHeight * kUnitsPerWorld};
  layout.sideMargin = VisualHelper::WideViewMargin(viewWidth / viewHeight);
  // A view too wide for its height (a landscape window or full screen) keeps the board to the
  // height left by the parts above and below it, with the room beside it shared as margins.
  const float fixedParts = kPowerupBarHeight + 2.0f * kBoardFrame + kHintGap + kHintHeight + kScorePanelHeight +
                           kStatusGap + kStatusRowHeight + 2.0f * kMinEdge;
  const float tallestTile =
      ((layout.canvas.y - fixedParts) / kUnitsPerWorld - 9.0f * layout.tilePaddingEachOther) / (10.0f * tileAspect);
  const float widthForTallest = 10.0f * tallestTile + 9.0f * layout.tilePaddingEachOther + 2.0f * layout.tilePaddingEdge;
  layout.sideMargin = std::max(layout.sideMargin, (viewWidth - widthForTallest) / 2.0f);

  // The board as the geometry fits it: ten columns and nine gaps across the width between margins.
  const float tile = (viewWidth - 2.0f * layout.tilePaddingEdge -
                      9.0f * layout.tilePaddingEachOther - 2.0f * layout.sideMargin) /
                     10.0f;
  const float boardSize = (10.0f * tile + 9.0f * layout.tilePaddingEachOther) * kUnitsPerWorld;
  const float boardHeight = (10.0f * tile * tileAspect + 9.0f * layout.tilePaddingEachOther) * kUnitsPerWorld;
  layout.originalTileSize.y = layout.originalTileSize.x * tileAspect;
  const float boardLeft = (layout.tilePaddingEdge + layout.sideMargin) * kUnitsPerWorld;

  const float fixed = fixedParts + boardHeight;
  // Four equal shares: bottom edge, bar to board, hint to panel, top edge.
  const float share = std::max(0.0f, layout.canvas.y - fixed) / 4.0f;

  float y = kMinEdge + share;
  layout.powerupBar = {boardLeft, y, boardSize, kPowerupBarHeight};
  y += kPowerupBarHeight + share + kBoardFrame;
  layout.board = {boardLeft, y, boardSize, boardHeight};
  layout.tileOffsetY = y / kUnitsPerWorld;
  y += boardHeight + kBoardFrame + kHintGap;
  layout.hint = {boardLeft, y, boardSize, kHintHeight};
  y += kHintHeight + share;
  layout.scorePanel = {boardLeft, y, boardSize, kScorePanelHeight};
  y += kScorePanelHeight + kStatusGap;
  layout.statusRow = {boardLeft, y, boardSize, kStatusRowHeight};
  return layout;
}

}  // namespace Tundrel
