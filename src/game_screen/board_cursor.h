#pragma once

#include <cstdint>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "rules/tile.h"

namespace Tundrel {

class VisualHelper;

// The keyboard's cursor on the board: a rounded frame over one cell, drawn above the tiles and the
// hint. It starts in the middle of the board and stays where it was left; Move goes a cell at a
// time and stops at the board's edges. Every frame it sits on its cell as the board's geometry
// places it, so it follows the board when the screen changes shape. Hidden until shown; while held
// (the board takes no moves, as through a stage's intro) it is not drawn either, and a cursor shown
// before or meanwhile comes back on its cell when released. Without the board's geometry it draws
// nothing.
class BoardCursor : public Engine::Component {
 public:
  // Above the tiles (0), raised tiles (1) and the hint (2).
  static constexpr int kSortingOrder = 3;
  // How much larger than a cell the frame is drawn, so it reads as round the cat.
  static constexpr float kFrameScale = 1.12f;
  // One of the four middle cells, the one the powerup tutorials point at.
  static constexpr int kStartColumn = 4;
  static constexpr int kStartRow = 4;

  BoardCursor(Engine::Handle<VisualHelper> geometry, Engine::SpritePtr frame);
  ~BoardCursor() override;

  void Show() { _shown = true; }
  void Hide() { _shown = false; }
  // On screen: shown and not held.
  bool Shown() const { return _shown && !_held; }
  void SetHeld(bool held) { _held = held; }
  bool Held() const { return _held; }
  void Move(int columns, int rows);
  TilePos Cell() const { return _cell; }

 protected:
  void Awake() override;

 private:
  void Place();

  Engine::Handle<VisualHelper> _geometry;
  Engine::SpritePtr _frame;
  Engine::ObjectHandle _mark;
  TilePos _cell{kStartColumn, kStartRow};
  bool _shown = false;
  bool _held = false;
  std::uint64_t _frameStep = 0;
};

}  // namespace Tundrel
