#include <array>
#include <string>

#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/button_pressed_event_emitter.h"
#include "game_screen/hud_build_context.h"
#include "widgets/powerup_cell_ui.h"
#include "game_screen/ui_controller.h"

namespace Tundrel {

namespace {

constexpr float kCellSize = 200.0f;

struct CellLook {
  PowerupType type;
  const char* name;  // the button's object name, which scripts press
  const char* icon;
  // A pointer to a controller member, so one loop can fill a different field for each row.
  Engine::Handle<PowerupCellUI> UIController::*field;
};

// Rows run from left to right on the bar, with centres at 0.125, 0.375, 0.625 and 0.875 of its
// width. On a plate 980 wide each quarter is 245, which leaves 45 units between cells of 200.
constexpr std::array<CellLook, 4> kCells = {{
    {PowerupType::ChangeColor, "powerupChangeColor", "powerup_change_color",
     &UIController::powerupChangeColor},
    {PowerupType::Shuffle, "powerupShuffle", "powerup_shuffle", &UIController::powerupShuffle},
    {PowerupType::Rocket, "powerupRocket", "powerup_rocket", &UIController::powerupRocket},
    {PowerupType::Bomb, "powerupBomb", "powerup_bomb", &UIController::powerupBomb},
}};

// The pieces let touches through, so a tap on the icon or the lock still reaches the button on the
// face below.
Engine::Image& Decoration(const UiKit& kit, Engine::GameObject& parent, std::string name,
                          const std::string& sprite, const Place& place) {
  Engine::Image& image = kit.Picture(parent, std::move(name), sprite, place);
  image.SetPreserveAspect(true);
  image.SetCatchesTouches(false);
  return image;
}

// One powerup button: the face carries the button, its own canvas (raised above the cover while
// armed) and the cell; the glow, icon, lock, add-more mark and count are drawn on it in that order.
PowerupCellUI& BuildCell(const UiKit& kit, Engine::GameObject& parent, const CellLook& look,
                         float anchorX) {
  // Child names extend the button's name, as in powerupBombIcon, so they differ from cell to cell.
  const std::string name = look.name;
  Engine::Image& face = kit.Picture(
      parent, name, "button_blue", {{anchorX, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCellSize, kCellSize}});
  Engine::GameObject& object = face.Owner();
  Engine::Button& button = object.AddComponent<Engine::Button>();
  button.SetPressedSprite(kit.Sprites().Get("button_blue_pressed"));
  Engine::Canvas& canvas = object.AddComponent<Engine::Canvas>();
  AddPressFeedback(object);

  // The glow is 44 units larger than the face and so shows 22 units beyond it on each side.
  Engine::Image& glow =
      Decoration(kit, object, name + "Glow", "tile_selected",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCellSize + 44, kCellSize + 44}});
  glow.Owner().SetActive(false);
  Engine::Image& icon = Decoration(kit, object, name + "Icon", look.icon,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {136, 136}});
  Engine::Image& lock = Decoration(kit, object, name + "Lock", "lock",
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {120, 120}});
  // Centred 22 units in from the top right corner and 76 wide, the mark sticks out 16 units past
  // both edges.
  Engine::Image& add = Decoration(kit, object, name + "Add", "badge_add",
                                  {{1, 1}, {0.5f, 0.5f}, {-22, -22}, {76, 76}});
  // Pinned to the lower right corner and aligned right, so longer counts grow to the left.
  Engine::Text& count =
      kit.Label(object, name + "Count", "0", 58, {{1, 0}, {1, 0}, {-14, 4}, {130, 70}},
                UiKit::kPaper, Engine::HorizontalAlign::Right);
  count.SetOutline(Engine::Color::Hex(0x2c3e7a, 0.9f), 5.0f);

  PowerupCellUI::Parts parts;
  parts.canvas = Engine::GameObject::HandleOf(canvas);
  parts.button = Engine::GameObject::HandleOf(button);
  parts.imgIcon = Engine::GameObject::HandleOf(icon);
  parts.imgLock = Engine::GameObject::HandleOf(lock);
  parts.imgAdd = Engine::GameObject::HandleOf(add);
  parts.textQuantities = {Engine::GameObject::HandleOf(count)};
  // The cell gets the glow as a whole object, not as an image.
  parts.particle = glow.Owner().Handle();
  // Added last, because the parts hold handles to the pieces made above.
  PowerupCellUI& cell = object.AddComponent<PowerupCellUI>(std::move(parts));
  // Until the screen shows the profile's stock, a cell reads as locked.
  cell.SetQuantity(false, 0);
  return cell;
}

}  // namespace

void BuildHudPowerupBar(const HudBuildContext& context) {
  // The place can stay empty here, since Follow sets the real one at once.
  Engine::GameObject& plate =
      context.kit.Picture(context.canvas, "panelPowerups", "panel_card", {}).Owner();
  context.Follow(plate, [](const HudLayout& layout) { return PlaceOf(layout.powerupBar); });
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    // Each cell sits in its quarter of the plate, whatever the plate's width.
    const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(kCells.size());
    PowerupCellUI& cell = BuildCell(context.kit, plate, kCells[i], x);
    context.ui.*(kCells[i].field) = Engine::GameObject::HandleOf(cell);
  }
}

}  // namespace Tundrel
