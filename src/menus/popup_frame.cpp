/*
 * Builds the shared skeleton of a dialog: a stretched object under the canvas, a stretched cover
 * inside it, then the centred panel.
 */
#include "menus/popup_frame.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game_screen/ui_kit.h"

namespace Tundrel {

PopupFrame BuildPopupFrame(Engine::GameObject& canvas, const UiKit& kit, std::string name, Engine::Vector2 panelSize) {
  // The copy is needed because `name` is moved away in the next statement; the name "Shop" gives
  // "ShopCover" and "ShopPanel".
  const std::string prefix = name;
  Engine::GameObject& popup = kit.Group(canvas, std::move(name), {});
  popup.Rect()->Stretch();
  Engine::GameObject& coverObject = kit.Group(popup, prefix + "Cover", {});
  coverObject.Rect()->Stretch();
  Engine::Image& cover = coverObject.AddComponent<Engine::Image>();
  cover.SetColor(Engine::Color::Clear());
  Engine::GameObject& panel =
      kit.Picture(popup, prefix + "Panel", "panel_popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize}).Owner();
  return {popup, cover, panel};
}

}  // namespace Tundrel
