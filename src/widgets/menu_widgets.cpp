/*
 * Assembles shared menu pieces from the kit's pictures and labels, each builder hanging its parts
 * under the given parent and returning references to what the caller will wire or update. Sizes
 * are mostly derived from the given place or panel, so one builder serves several sizes. The last
 * two functions update groups of texts through handles.
 */
#include "widgets/menu_widgets.h"

#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tundrel::MenuWidgets {

Engine::Button& IconButton(const UiKit& kit, Engine::GameObject& parent, std::string name, const std::string& colour,
                           const std::string& icon, const Place& place, std::function<void()> onClick) {
  // Built first, because name is moved away into the face on the next statement.
  const std::string iconName = name + "Icon";
  Engine::Image& face = kit.Picture(parent, std::move(name), "button_" + colour, place);
  Engine::Button& button = face.Owner().AddComponent<Engine::Button>();
  // The colour is part of the sprite name: "orange" looks up "button_orange" for the face and
  // "button_orange_pressed" for the pressed look.
  button.SetPressedSprite(kit.Sprites().Get("button_" + colour + "_pressed"));
  button.OnClick().Add(std::move(onClick));
  // The icon is bounded by 66% of the button, so a 150 square button gives it 99 by 99, raised by
  // 6.
  Engine::Image& picture = kit.Picture(face.Owner(), iconName, icon,
                                       {kCentre, kCentre, {0.0f, 6.0f}, {place.size.x * 0.66f, place.size.y * 0.66f}});
  picture.SetPreserveAspect(true);
  // The icon lies over the face, so it must let touches through for the button to get them.
  picture.SetCatchesTouches(false);
  return button;
}

CoinPill MakeCoinPill(const UiKit& kit, Engine::GameObject& parent, const std::string& name, const Place& place) {
  Engine::Image& card = kit.Picture(parent, name, "panel_card", place);
  card.SetCatchesTouches(false);
  const float height = place.size.y;
  // Everything scales with the card's height: at 300 by 100 the coin is 115 square, taller than
  // the card, and the text is 55 high in a box 200 wide, shifted 35 to the right to make room for
  // the coin.
  Engine::Image& coin = kit.Picture(card.Owner(), name + "Coin", "coin",
                                    {{0.0f, 0.5f}, kCentre, {height * 0.2f, 0.0f}, {height * 1.15f, height * 1.15f}});
  coin.SetPreserveAspect(true);
  coin.SetCatchesTouches(false);
  Engine::Text& text = kit.Label(card.Owner(), name + "Text", "0", height * 0.55f,
                                 {kCentre, kCentre, {height * 0.35f, 2.0f}, {place.size.x - height, height}});
  return {coin, text};
}

void AddTitle(const UiKit& kit, Engine::GameObject& panel, const std::string& title) {
  // The panel must have a rect and its final width by now, as the ribbon is sized once: a panel
  // 800 wide gets a ribbon of 560 and a title box of 544.
  const float width = panel.Rect()->Size().x;
  Engine::Image& ribbon = kit.Picture(panel, panel.Name() + "Ribbon", "button_orange",
                                      {{0.5f, 1.0f}, kCentre, {0.0f, -10.0f}, {width * 0.7f, 150.0f}});
  ribbon.SetCatchesTouches(false);
  Engine::Text& heading = kit.Label(ribbon.Owner(), panel.Name() + "Title", title, 72.0f,
                                    {kCentre, kCentre, {0.0f, 8.0f}, {width * 0.68f, 140.0f}}, UiKit::kPaper);
  heading.SetOutline(Engine::Color::Hex(0x8a3a12, 0.7f), 4.0f);
}

Engine::Button& AddCloseButton(const UiKit& kit, Engine::GameObject& panel, std::string name,
                               std::function<void()> onClose) {
  Engine::Image& close = kit.Picture(panel, std::move(name), "icon_close",
                                     {{1.0f, 1.0f}, kCentre, {-30.0f, -30.0f}, {130.0f, 130.0f}});
  Engine::Button& button = close.Owner().AddComponent<Engine::Button>();
  button.SetCancel(true);
  button.OnClick().Add(std::move(onClose));
  return button;
}

void WriteAll(const std::vector<Engine::Handle<Engine::Text>>& texts, const std::string& value) {
  for (const auto& text : texts) {
    if (Engine::Text* label = text.Get()) label->SetText(value);
  }
}

void SetShown(const std::vector<Engine::Handle<Engine::Text>>& texts, bool shown) {
  // Passing a single handle picks the template overload, which does the work and skips texts that
  // are gone.
  for (const auto& text : texts) SetShown(text, shown);
}

}  // namespace Tundrel::MenuWidgets
