/*
 * Keeps a board cell and marks it with a child sprite object. Move, Show, Hide and SetHeld only
 * change stored state; the step that Awake adds to the frame loop runs Place, which turns that
 * state into the child's visibility, position and scale.
 */
#include "game_screen/board_cursor.h"

#include <algorithm>

#include "engine/anim/frame_loop.h"
#include "engine/scene/sprite_renderer.h"
#include "presentation/visual_helper.h"
#include "rules/main_game_data.h"

namespace Tundrel {

BoardCursor::BoardCursor(Engine::Handle<VisualHelper> geometry, Engine::SpritePtr frame)
    : _geometry(geometry), _frame(std::move(frame)) {}

BoardCursor::~BoardCursor() {
  // The step captures this, so it must not outlive the cursor. Zero means that Awake has not added
  // one.
  if (_frameStep != 0) Engine::FrameLoop::Main().Remove(_frameStep);
}

void BoardCursor::Awake() {
  Engine::GameObject& mark = Owner().AddChild("cursorFrame");
  mark.AddComponent<Engine::SpriteRenderer>(_frame).SetSortingOrder(kSortingOrder);
  mark.SetActive(false);
  _mark = mark.Handle();
  // After the tweens, so a refit of the board in this frame is already in the geometry.
  _frameStep = Engine::FrameLoop::Main().Add(Engine::FramePhase::LateUpdate, [this] { Place(); });
}

void BoardCursor::Move(int columns, int rows) {
  // Each axis is clamped by itself, so a diagonal move against an edge still slides along it.
  _cell.col = std::clamp(_cell.col + columns, 0, MainGameData::kBoardWidth - 1);
  _cell.row = std::clamp(_cell.row + rows, 0, MainGameData::kBoardHeight - 1);
}

void BoardCursor::Place() {
  Engine::GameObject* mark = _mark.Get();
  if (mark == nullptr) return;
  const VisualHelper* geometry = _geometry.Get();
  const bool show = Shown() && geometry != nullptr;
  if (mark->ActiveSelf() != show) mark->SetActive(show);
  if (!show) return;
  mark->SetPosition(geometry->BoardPos(_cell.col, _cell.row, 0.0f));
  mark->SetLocalScale(geometry->TileScaleV3() * kFrameScale);
}

}  // namespace Tundrel
