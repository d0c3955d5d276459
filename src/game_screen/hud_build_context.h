#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game_screen/hud_layout.h"
#include "game_screen/hud_layout_follower.h"
#include "widgets/ui_kit.h"

namespace Tundrel {

class UIController;

// What the parts of the heads-up display are built from: the display's canvas, the kit, the
// follower that lays them out for the screen's shape, and the controller whose handles each part
// fills.
struct HudBuildContext {
  Engine::GameObject& canvas;
  const UiKit& kit;
  HudLayoutFollower& follower;
  UIController& ui;

  const HudLayout& Layout() const { return follower.Layout(); }
  // Places `object` by `place` for the current layout and again whenever the layout changes.
  void Follow(Engine::GameObject& object, std::function<Place(const HudLayout&)> place) const {
    const Engine::ObjectHandle handle = object.Handle();
    follower.Follow([handle, place = std::move(place)](const HudLayout& layout) {
      Engine::GameObject* target = handle.Get();
      if (target == nullptr) return;
      const Place where = place(layout);
      Engine::RectTransform& rect = *target->Rect();
      rect.SetAnchor(where.anchor);
      rect.SetPivot(where.pivot);
      rect.SetAnchoredPosition(where.position);
      rect.SetSizeDelta(where.size);
    });
  }
};

// A place for a layout rectangle directly under the display's canvas (anchored at its lower left).
inline Place PlaceOf(const HudRect& rect, Engine::Vector2 pivot = {0.0f, 0.0f}) {
  return Place{{0.0f, 0.0f},
               pivot,
               {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y},
               {rect.width, rect.height}};
}

// A place centred on a point of the display's canvas, measured from its lower left.
inline Place PlaceAt(Engine::Vector2 centre, Engine::Vector2 size) {
  return Place{{0.0f, 0.0f}, {0.5f, 0.5f}, centre, size};
}

// The read-outs, the menu button, the coin display and the gift and chest buttons.
void BuildHudTopPanel(const HudBuildContext& context);
// The four powerup buttons on their bar.
void BuildHudPowerupBar(const HudBuildContext& context);
// The cover and everything drawn above it: intro and bonus texts, caption, badge, hand, the
// description panel and the colour picker (its buttons show `colourPictures`, one per colour).
void BuildHudOverlays(const HudBuildContext& context,
                      const std::vector<Engine::SpritePtr>& colourPictures);

}  // namespace Tundrel
