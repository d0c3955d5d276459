#pragma once

#include "engine/base/vector2.h"
#include "engine/scene/game_object.h"
#include "engine/scene/vector3.h"
#include "rules/tile.h"

namespace Engine {
class SpriteRenderer;
}

namespace GameCore {
class CameraAutoSize;
}

namespace Tundrel {

// The values the screen's builder chooses for the board's layout, in world units.
struct VisualHelperConfig {
  Engine::Vector2 originalTileSize{1.28f, 1.28f};
  float tilePaddingEdge = 0.3f;
  float tilePaddingEachOther = 0.08f;
  float tileOffsetY = 3.2f;
  // Room kept free on each side when the screen's layout asks for more than the wide views' own
  // (a landscape view, where a board as wide as the view would not fit its height).
  float sideMargin = 0.0f;
};

// The board geometry of the game screen: where each cell sits in the world and which cell a touch
// falls in. The ten columns and nine gaps fill the visible width between the side paddings (views
// wider than 9:16 keep more room free on each side, growing with the width up to two world units
// at 3:4 (WideViewMargin), or sideMargin when that is more); rows
// step up from tileOffsetY above
// the bottom of the view. Cells under a point are not clamped: a point left of or below the board
// gives -1, right of or above it 10 or more. Calculate without a living camera fitter throws
// std::logic_error.
class VisualHelper : public Engine::Component {
 public:
  VisualHelper() = default;
  VisualHelper(Engine::Handle<GameCore::CameraAutoSize> fitter, const VisualHelperConfig& config);

  Engine::Handle<GameCore::CameraAutoSize> cameraAutoSize;
  Engine::Vector2 originalTileSize{1.28f, 1.28f};
  float tilePaddingEdge = 0.3f;
  float tilePaddingEachOther = 0.08f;
  float tileOffsetY = 3.2f;
  float sideMargin = 0.0f;
  // The card drawn under the board, if any; Calculate sizes it to the board.
  Engine::Handle<Engine::SpriteRenderer> boardCard;

  // The room kept free on each side of the board on a view of this width : height. It grows
  // evenly from none at 9:16 to two world units at 3:4 and stays there, so the board narrows
  // smoothly as the view widens instead of losing four units the moment it passes 9:16.
  static float WideViewMargin(float ratio);

  // Fits the board (and its card) to the view the camera fitter has computed.
  void Calculate();
  Engine::Vector3 BoardPos(int c, int r, float z = 0.0f) const;
  TilePos BoardPosIndex(Engine::Vector2 touchPos) const;

  Engine::Vector2 TileSize() const { return _tileSize; }
  void SetTileSize(Engine::Vector2 size) { _tileSize = size; }
  float TileScale() const { return _tileScale; }
  void SetTileScale(float scale) { _tileScale = scale; }
  Engine::Vector3 TileScaleV3() const { return _tileScaleV3; }
  void SetTileScaleV3(Engine::Vector3 scale) { _tileScaleV3 = scale; }
  // The lower-left corner of cell (0, 0) and the size of the whole board, for its backdrop.
  Engine::Vector3 TileStartPos() const { return _tileStartPos; }
  Engine::Vector2 BoardSize() const;
  // The camera fitter's revision this geometry was calculated for.
  int FittedRevision() const { return _fittedRevision; }

 private:
  Engine::Vector2 _tileSize{1.0f, 1.0f};
  float _tileScale = 1.0f;
  Engine::Vector3 _tileScaleV3 = Engine::Vector3::One();
  Engine::Vector3 _tileStartPos;
  int _fittedRevision = 0;
};

}  // namespace Tundrel
