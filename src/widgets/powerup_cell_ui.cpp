/*
 * Translates a powerup's state into which parts of its button are visible. SetQuantity decides
 * lock, icon, count and add-more mark from the unlock flag and the stock, while SetSelected drives
 * the highlight and the nested canvas; neither touches the other's parts, so they can be called in
 * either order.
 */
#include "widgets/powerup_cell_ui.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"

namespace Tundrel {

namespace {

}  // namespace

PowerupCellUI::PowerupCellUI(Parts parts)
    : _canvas(std::move(parts.canvas)),
      _button(std::move(parts.button)),
      _imgIcon(std::move(parts.imgIcon)),
      _imgLock(std::move(parts.imgLock)),
      _imgAdd(std::move(parts.imgAdd)),
      _textQuantities(std::move(parts.textQuantities)),
      _particle(std::move(parts.particle)) {}

void PowerupCellUI::SetQuantity(bool isUnlocked, int quantity) {
  if (Engine::Button* button = _button.Get()) button->SetInteractable(isUnlocked);
  MenuWidgets::SetShown(_imgIcon, isUnlocked);
  MenuWidgets::SetShown(_imgLock, !isUnlocked);
  for (const Engine::Handle<Engine::Text>& text : _textQuantities) {
    if (Engine::Text* label = text.Get()) {
      label->SetText(std::to_string(quantity));
      // Unlocked with 3 shows the icon and "3"; unlocked with 0 shows the icon and the add-more
      // mark; locked with 3 shows only the lock, though the text is still written.
      label->Owner().SetActive(isUnlocked && quantity > 0);
    }
  }
  MenuWidgets::SetShown(_imgAdd, isUnlocked && quantity == 0);
}

void PowerupCellUI::SetSelected(bool selected) {
  if (Engine::GameObject* particle = _particle.Get()) particle->SetActive(selected);
  if (Engine::Canvas* canvas = _canvas.Get()) {
    canvas->SetOverrideSorting(selected);
    canvas->SetSortingOrder(selected ? 1 : 0);
  }
}

// SetSelected writes the same order, so the later of the two calls wins.
void PowerupCellUI::SetSortingOrder(int order) {
  if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetSortingOrder(order);
}

}  // namespace Tundrel
