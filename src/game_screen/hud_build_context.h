#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "game_screen/hud_layout.h"
#include "game_screen/ui_kit.h"

namespace Tundrel {

class UIController;

// What the parts of the heads-up display are built from: the display's canvas, the kit, the
// layout of this screen shape and the controller whose handles each part fills.
struct HudBuildContext {
  Engine::GameObject& canvas;
  const UiKit& kit;
  const HudLayout& layout;
  UIController& ui;
};

// A place for a layout rectangle directly under the display's canvas (anchored at its lower left).
inline Place PlaceOf(const HudRect& rect, Engine::Vector2 pivot = {0.0f, 0.0f}) {
  return Place{{0.0f, 0.0f}, pivot, {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y},
               {rect.width, rect.height}};
}

// A place centred on a point of the display's canvas, measured from its lower left.
inline Place PlaceAt(Engine::Vector2 centre, Engine::Vector2 size) {
  return Place{{0.0f, 0.0f}, {0.5f, 0.5f}, centre, size};
}

// The read-outs, the menu button, the coin display and the gift and chest buttons.
void BuildHudTopPanel(HudBuildContext& context);
// The four powerup buttons on their bar.
void BuildHudPowerupBar(HudBuildContext& context);
// The cover and everything drawn above it: intro and bonus texts, caption, badge, hand, the
// description panel and the colour picker (its buttons show `colourPictures`, one per colour).
void BuildHudOverlays(HudBuildContext& context, const std::vector<Engine::SpritePtr>& colourPictures);

}  // namespace Tundrel
