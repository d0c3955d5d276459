#pragma once

#include "engine/base/vector2.h"
#include "engine/scene/vector3.h"
#include "rules/tile.h"

namespace GameCore {
class CameraAutoSize;
}

namespace Tundrel {

// Where the board sits in the world and which cell a point falls in. The ten columns and nine gaps
// fill the visible width between the side paddings (views wider than 9:16 keep two more world
// units free on each side); rows step up from tileOffsetY above the bottom of the view. Cells
// under a point are not clamped: a point left of or below the board gives -1, right of or above
// it 10 or more.
class BoardGeometry {
 public:
  Engine::Vector2 originalTileSize{1.28f, 1.28f};
  float tilePaddingEdge = 0.3f;
  float tilePaddingEachOther = 0.08f;
  float tileOffsetY = 3.2f;

  // Fits the board to the view the camera fitter publishes.
  void Calculate(const GameCore::CameraAutoSize& view);

  Engine::Vector3 BoardPos(int c, int r, float z = 0.0f) const;
  TilePos BoardPosIndex(Engine::Vector2 touchPos) const;

  Engine::Vector2 TileSize() const { return _tileSize; }
  float TileScale() const { return _tileScale; }
  // The world rectangle of the whole board: lower-left corner and size.
  Engine::Vector2 Origin() const { return {_tileStartPos.x, _tileStartPos.y}; }
  Engine::Vector2 Size() const;

 private:
  Engine::Vector2 _tileSize;
  float _tileScale = 1.0f;
  Engine::Vector3 _tileStartPos;
};

}  // namespace Tundrel
