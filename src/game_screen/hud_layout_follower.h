#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/game_object.h"
#include "game_screen/hud_layout.h"

namespace Tundrel {

// Keeps the heads-up display laid out for the screen's shape: the builder registers how each part
// is placed for a layout, and whenever the camera fitter refits (the window was resized or turned)
// this computes the new layout, places every part again and tells `onRelayout` (the board takes its
// new geometry from it). Parts that are gone are skipped; without a camera fitter nothing follows.
class HudLayoutFollower : public Engine::Component {
 public:
  using Placement = std::function<void(const HudLayout&)>;

  HudLayoutFollower(HudLayout layout, float tileAspect) : _layout(layout), _tileAspect(tileAspect) {}
  ~HudLayoutFollower() override;

  const HudLayout& Layout() const { return _layout; }
  // Places the part for the current layout now and after every refit.
  void Follow(Placement placement);
  // Recomputes the layout for this view size and places everything again.
  void Relayout(float viewWidth, float viewHeight);

  std::function<void(const HudLayout&)> onRelayout;

 protected:
  void Awake() override;

 private:
  void Step();

  HudLayout _layout;
  float _tileAspect;
  std::vector<Placement> _placements;
  int _revision = -1;
  std::uint64_t _frameStep = 0;
};

}  // namespace Tundrel
