#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "widgets/ui_kit.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// The building blocks the menu and its popups share, in UiKit's look.
namespace MenuWidgets {

// A glossy square button with a picture in its middle.
Engine::Button& IconButton(const UiKit& kit, Engine::GameObject& parent, std::string name, const std::string& colour,
                           const std::string& icon, const Place& place, std::function<void()> onClick);

// A coin counter: a rounded card with the coin picture at its left and the amount beside it.
struct CoinPill {
  Engine::Image& icon;
  Engine::Text& text;
};
CoinPill MakeCoinPill(const UiKit& kit, Engine::GameObject& parent, const std::string& name, const Place& place);

// The title ribbon across the top edge of a popup's panel.
void AddTitle(const UiKit& kit, Engine::GameObject& panel, const std::string& title);
// The round close button at the upper right corner of a popup's panel; Escape presses it.
Engine::Button& AddCloseButton(const UiKit& kit, Engine::GameObject& panel, std::string name,
                               std::function<void()> onClose);

// Writes the same words into each of the texts a widget shows one value in; texts already gone are
// passed over.
void WriteAll(const std::vector<Engine::Handle<Engine::Text>>& texts, const std::string& value);

// Shows or hides the object a widget's part sits on; a part already gone is passed over.
template <class T>
void SetShown(const Engine::Handle<T>& part, bool shown) {
  if (T* component = part.Get()) component->Owner().SetActive(shown);
}
// The same for each of the texts a widget shows one value in.
void SetShown(const std::vector<Engine::Handle<Engine::Text>>& texts, bool shown);

inline constexpr Engine::Color kTitleColour = Engine::Color::Hex(0xff7a3d);
inline constexpr Engine::Color kMuted = Engine::Color::Hex(0x7a5c85);

}  // namespace MenuWidgets

}  // namespace Tundrel
