/*
 * Compares the camera fitter's revision with the last one seen on every frame step; when they
 * differ, it recomputes the layout and replays the stored placements in the order they were
 * registered.
 */
#include "game_screen/hud_layout_follower.h"

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "engine/anim/frame_loop.h"

namespace Tundrel {

HudLayoutFollower::~HudLayoutFollower() {
  // The step captures this, so it has to go before the object does; 0 stands for no step added.
  if (_frameStep != 0) Engine::FrameLoop::Main().Remove(_frameStep);
}

void HudLayoutFollower::Awake() {
  if (const auto& view = GameCore::Locator<GameCore::CameraAutoSize>::Instance())
    _revision = view->Revision();
  // Before the board's own step, so the board refits to the geometry this hands it.
  _frameStep = Engine::FrameLoop::Main().Add(
      Engine::FramePhase::Update, [this] { Step(); }, -1);
}

void HudLayoutFollower::Follow(Placement placement) {
  placement(_layout);
  _placements.push_back(std::move(placement));
}

void HudLayoutFollower::Relayout(float viewWidth, float viewHeight) {
  _layout = HudLayout::For(viewWidth, viewHeight, _tileAspect);
  // Placements run before onRelayout, so its listener finds the parts already moved.
  for (const Placement& placement : _placements) placement(_layout);
  if (onRelayout) onRelayout(_layout);
}

void HudLayoutFollower::Step() {
  const auto& view = GameCore::Locator<GameCore::CameraAutoSize>::Instance();
  if (!view || view->Revision() == _revision) return;
  _revision = view->Revision();
  Relayout(view->Width(), view->Height());
}

}  // namespace Tundrel
