#pragma once

#include "engine/base/vector2.h"

namespace Tundrel {

// An axis-aligned rectangle in canvas units, measured from the lower-left corner of the screen.
struct HudRect {
  float x = 0, y = 0, width = 0, height = 0;

  float Right() const { return x + width; }
  float Top() const { return y + height; }
  float CentreX() const { return x + width * 0.5f; }
  float CentreY() const { return y + height * 0.5f; }
  bool Overlaps(const HudRect& other) const {
    return x < other.Right() && other.x < Right() && y < other.Top() && other.y < Top();
  }
  bool Inside(const HudRect& outer) const {
    return x >= outer.x && y >= outer.y && Right() <= outer.Right() && Top() <= outer.Top();
  }
};

// Where the game screen's parts sit for one screen shape: the board's geometry values (world
// units, handed to the board) and the rectangles of the top panels, the selection hint, the board
// and the powerup bar (canvas units). From the bottom up: the powerup bar, the board, the hint
// right above it, the score panel and the status row (menu, hint, gift, coins). The board's width
// follows the view's width, as the board geometry fits it, except on a view too wide for its height,
// where the board keeps to the height and wider side margins centre it; the room left over in height is shared
// evenly between the screen's top and bottom margins and the gaps around the board, so tall
// phones get no single empty band. One world unit is 100 canvas units on every screen shape.
struct HudLayout {
  static constexpr float kUnitsPerWorld = 100.0f;

  // Board geometry, world units.
  Engine::Vector2 originalTileSize{1.28f, 1.28f};
  float tilePaddingEdge = 0.3f;
  float tilePaddingEachOther = 0.08f;
  float tileOffsetY = 0.0f;
  // The extra side margin of views wider than 9:16 (growing up to 3:4), more where the board must
  // keep to the height.
  float sideMargin = 0.0f;

  // Canvas units, from the lower-left corner of the screen.
  Engine::Vector2 canvas;
  HudRect statusRow;
  HudRect scorePanel;
  HudRect hint;
  HudRect board;
  HudRect powerupBar;

  // The layout for a view of this size in world units (as the camera fitter reports it), for tile
  // pictures `tileAspect` times as tall as they are wide.
  static HudLayout For(float viewWidth, float viewHeight, float tileAspect = 1.0f);

};

}  // namespace Tundrel
