/*
 * Forwards a prize's picture and amount to the image and texts that the popup builder attached to
 * this segment.
 */
#include "menus/spin_item_ui.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"

namespace Tundrel {

void SpinItemUI::SetSprite(Engine::SpritePtr sprite) {
  if (Engine::Image* img = _img.Get()) img->SetSprite(std::move(sprite));
}

void SpinItemUI::SetText(const std::string& text) {
  MenuWidgets::WriteAll(_texts, text);
}

}  // namespace Tundrel
