/*
 * Writes one offer into the elements of its row and passes a press on to OnClick, doing nothing
 * while that is unset.
 */
#include "menus/shop_item_ui.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"

namespace Tundrel {

void ShopItemUI::Set(Engine::SpritePtr sprPowerup, Engine::SpritePtr sprSale, const std::string& quantity,
                     const std::string& price, const std::string& saleText) {
  if (Engine::Image* picture = _imgPowerup.Get()) picture->SetSprite(std::move(sprPowerup));
  if (Engine::Image* badge = _imgSale.Get()) {
    // Tested before the next line moves the sprite away, after which the parameter no longer tells
    // whether there was one.
    badge->Owner().SetActive(sprSale != nullptr);
    badge->SetSprite(std::move(sprSale));
  }
  if (Engine::Text* text = _textSale.Get()) text->SetText(saleText);
  MenuWidgets::WriteAll(_textQuantities, quantity);
  MenuWidgets::WriteAll(_textPrices, price);
}

void ShopItemUI::OnClicked() {
  if (OnClick) OnClick();
}

}  // namespace Tundrel
